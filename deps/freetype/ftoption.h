/*
 * FreeType's compile-time options for greetcard, in place of the library's
 * own include/freetype/config/ftoption.h (scripts/text-libs.sh installs
 * this one there, so the library and its users read the same options).
 *
 * TrueType outlines only, hinted by the bytecode interpreter (version 40)
 * or the auto-hinter, drawn by the monochrome rasterizer. Nothing is read
 * from the environment (no FREETYPE_PROPERTIES), no compressed or
 * wrapped fonts, no embedded bitmaps or colour layers, no assembler: the
 * same glyph on every platform.
 */
#ifndef FTOPTION_H_
#define FTOPTION_H_

#include <ft2build.h>

FT_BEGIN_HEADER

/* The portable C versions of FT_MulFix and friends everywhere. */
#define FT_CONFIG_OPTION_NO_ASSEMBLER

/* Glyph names from the 'post' table and Unicode charmaps built from them. */
#define FT_CONFIG_OPTION_POSTSCRIPT_NAMES
#define FT_CONFIG_OPTION_ADOBE_GLYPH_LIST

/* Readable error messages from FT_Error_String. */
#define FT_CONFIG_OPTION_ERROR_STRINGS

#define FT_RENDER_POOL_SIZE  16384L
#define FT_MAX_MODULES  32

/* The SFNT tables: names, PostScript names, every cmap format. */
#define TT_CONFIG_OPTION_POSTSCRIPT_NAMES
#define TT_CONFIG_OPTION_SFNT_NAMES
#define TT_CONFIG_CMAP_FORMAT_0
#define TT_CONFIG_CMAP_FORMAT_2
#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_6
#define TT_CONFIG_CMAP_FORMAT_8
#define TT_CONFIG_CMAP_FORMAT_10
#define TT_CONFIG_CMAP_FORMAT_12
#define TT_CONFIG_CMAP_FORMAT_13
#define TT_CONFIG_CMAP_FORMAT_14

/* The bytecode interpreter, its default version 40 ('minimal' subpixel
   hinting); version 35 stays available through FT_Property_Set only. */
#define TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#define TT_CONFIG_OPTION_SUBPIXEL_HINTING  2
#define TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES  1000000L

/* The auto-hinter, for all its scripts. */
#define AF_CONFIG_OPTION_CJK
#define AF_CONFIG_OPTION_INDIC

/* Limits of the PostScript decoders, whose structures the base's internal
   headers declare even without those drivers. */
#define T1_MAX_DICT_DEPTH  5
#define T1_MAX_SUBRS_CALLS  16
#define T1_MAX_CHARSTRINGS_OPERANDS  256

/* Stem darkening's defaults, which the auto-hinter's module sets up. */
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X1   500
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y1   400
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X2  1000
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y2   275
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X3  1667
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y3   275
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X4  2333
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y4     0

/* What the options above imply, as the library's own file derives it. */
#define TT_USE_BYTECODE_INTERPRETER
#define TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL

FT_END_HEADER

#endif /* FTOPTION_H_ */
