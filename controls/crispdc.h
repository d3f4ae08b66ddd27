// Drawings of the owner-drawn controls are pixel pictures: lines and frames on whole pixels, not
// smoothed across two.
#pragma once
#include <wx/dc.h>
#include <wx/graphics.h>

inline void UseCrispLines(wxDC& dc) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}
