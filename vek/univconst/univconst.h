// Module Univconst: everything it exports.
#ifndef VEK_UNIVCONST_UNIVCONST_H_
#define VEK_UNIVCONST_UNIVCONST_H_


#endif  // VEK_UNIVCONST_UNIVCONST_H_
