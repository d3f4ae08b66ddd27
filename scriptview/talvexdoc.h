// The document of the single-document template. It holds nothing of its own: the script lives in
// the application object.
#pragma once
#include "platform/wx/doctemplate.h"

class CTalvexDoc : public CDocument {
public:
    BOOL OnNewDocument() override;
    void Serialize() {}
};
