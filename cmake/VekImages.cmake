# `cmake --build <tree> --target images` draws the README's pictures in docs/images again with
# the built tool (vektool_test's VektoolPictures compares them with what the tool draws).
set(vek_images_dir ${PROJECT_SOURCE_DIR}/docs/images)
add_custom_target(images
  COMMAND vektool marks -o ${vek_images_dir}/marks.png
  COMMAND vektool frames -o ${vek_images_dir}/frames.png
  COMMAND vektool swatch -o ${vek_images_dir}/colours.png
  COMMENT "Drawing docs/images/marks.png, frames.png and colours.png"
  VERBATIM)
