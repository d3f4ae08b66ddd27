/*
 * Builds the browser's own pages as complete UTF-8 HTML documents around a heading and paragraphs.
 * The failed address and the settings hint are escaped before they go into the markup; the fixed
 * texts are inserted as they are.
 */
#include "cloud/panpages.h"

#include "mainframe/pathsdefaults.h"

namespace {
CString Page(const CString& heading, const CString& paragraphs) {
    return "<html><head><meta charset=\"utf-8\"><title>网盘浏览器</title></head>"
           "<body style=\"font-family:sans-serif;margin:2em;color:#333\"><h3>" +
           heading + "</h3>" + paragraphs + "</body></html>";
}

// Both pages share this paragraph, so each of them shows the settings hint.
CString HomeSettingParagraph() {
    return "<p>网盘主页的地址请" + EscapeMarkup(ServerSettingHint("CloudDisk")) +
           "，例如 <code>CloudDisk=https://pan.example.com/</code>；改过之后重新启动程序。</p>";
}
}  // namespace

CString NoCloudDiskAddressPage() {
    return Page("没有设置网盘地址",
                HomeSettingParagraph() + "<p>也可以在上方的地址栏中输入网址，按回车键打开。</p>");
}

CString PageNotOpenedPage(const CString& url) {
    return Page("网页打不开",
                "<p>没有打开 " + EscapeMarkup(url) +
                    "。请检查网络连接和网址是否正确，再在地址栏中按回车键重试。</p>" + HomeSettingParagraph());
}
