/*
 * Describes TSample and its nested TSampleFont as lists of named properties tied to their
 * accessors or members, and registers TSample. Each description is built once, on the first call
 * of its StaticClassInfo, and later calls return the same object.
 */
#include "vek/testing/sample_component.h"

#include "vek/platform/registry.h"

namespace vek::testing {

using platform::TClassInfo;
using platform::TPropertyList;

const TClassInfo& TSampleFont::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TSampleFont>(
      "TSampleFont", &platform::TPersistent::StaticClassInfo(), [](TPropertyList<TSampleFont>& p) {
        // The default 8 equals the initial size_; change both together.
        p.Integer("Size", &TSampleFont::GetSize, &TSampleFont::SetSize, 8);
        p.String("Face", &TSampleFont::GetFace, &TSampleFont::SetFace);
      });
  return info;
}

const TClassInfo& TSample::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TSample>(
      "TSample", &platform::TComponent::StaticClassInfo(), [](TPropertyList<TSample>& p) {
        p.Integer("Count", &TSample::GetCount, &TSample::SetCount);
        p.Boolean("Active", &TSample::GetActive, &TSample::SetActive, true);
        // The names stand in the order of the TSampleMode values, 0 to 2.
        p.Enumeration<TSampleMode>("Mode", &TSample::GetMode, &TSample::SetMode,
                                   {"smFirst", "smSecond", "smThird"}, smFirst);
        p.Char("Mark", &TSample::GetMark, &TSample::SetMark, '*');
        p.String("Caption", &TSample::GetCaption, &TSample::SetCaption);
        p.Event("OnPing", &TSample::OnPing);
        p.Float("Ratio", &TSample::GetRatio, &TSample::SetRatio);
        // Takes no setter: the font is a member of TSample, reached through its pointer and not
        // replaced.
        p.Object("Font", &TSample::GetFont);
      });
  return info;
}

void RegisterSampleComponent() { platform::RegisterClass(TSample::StaticClassInfo()); }

}  // namespace vek::testing
