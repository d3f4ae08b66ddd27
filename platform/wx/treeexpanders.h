// The tree controls' expander arrows drawn from the icon theme's bitmaps.
#pragma once

// The theme draws the expanders from its scalable images at 9 pixels, which loads the SVG renderer
// (some megabytes) for two small arrows. Where the theme is the standard one and has the same arrows
// as 16-pixel symbolic bitmaps, they are drawn from those instead, coloured as before in every state.
// Done once, after the toolkit has started; returns whether the bitmaps are in use.
bool UseBitmapTreeExpanders();
