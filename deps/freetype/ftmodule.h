/*
 * The FreeType modules in greetcard's build, in place of the library's own
 * include/freetype/config/ftmodule.h: the auto-hinter, the TrueType driver
 * with the SFNT tables and glyph names, and the monochrome rasterizer.
 */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
