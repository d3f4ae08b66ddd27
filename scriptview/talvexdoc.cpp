/*
 * Titles a new document 未载入文件 once the base class has accepted it.
 */
#include "scriptview/talvexdoc.h"

BOOL CTalvexDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    SetTitle("未载入文件");
    return TRUE;
}
