// Module Vekcolors: everything it exports.
#ifndef VEK_VEKCOLORS_VEKCOLORS_H_
#define VEK_VEKCOLORS_VEKCOLORS_H_


#endif  // VEK_VEKCOLORS_VEKCOLORS_H_
