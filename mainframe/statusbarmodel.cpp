/*
 * Keeps the status bar's elements in one static table, in the order the rows are written, and
 * looks an element up by its id.
 */
#include "mainframe/statusbarmodel.h"

const std::vector<StatusElement>& StatusBarElements() {
    // Built once, on the first call; the returned pointers and references stay valid for the rest
    // of the program because nothing changes the vector.
    static const std::vector<StatusElement> elements = {
        {32816, StatusElementKind::Text, 0, "", "未载入文件", "", 0, 0, 0, 0, 1, false},
        {32896, StatusElementKind::Icon, 316, "", "", "打开软件所在文件夹\n文件夹", 0, 0, 0, 0, 1, false},
        {32831, StatusElementKind::Icon, 360, "", "", "显示或隐藏工具栏\n工具栏", 0, 0, 0, 0, 1, false},
        {32804, StatusElementKind::Icon, 368, "Play", "", "", 0, 0, 0, 0, 0, false},
        {32805, StatusElementKind::Icon, 367, "Pause", "", "", 0, 0, 0, 0, 0, false},
        {32806, StatusElementKind::Icon, 369, "Stop", "", "停止播放\nStop", 0, 0, 0, 0, 0, false},
        {32814, StatusElementKind::Icon, 319, "Play Progress", "000:00/000:00", "显示播放器\n播放器", 0, 0, 0, 0, 0, false},
        {32963, StatusElementKind::Slider, 0, "", "", "", 200, 0, 10000, 0, 1, false},
        {32964, StatusElementKind::Icon, 377, "Play Progress", "", "调节音量\n音量", 0, 0, 0, 0, 0, false},
        {32965, StatusElementKind::Slider, 0, "", "", "", 100, 0, 200, 120, 1, false},
        {32966, StatusElementKind::Icon, 359, "", "第0000句/共0000句", "显示当前句子播放进度\n句子进度", 0, 0, 0, 0, 2, false},
        {32967, StatusElementKind::Edit, 0, "", "", "", 50, 0, 0, 0, 2, false},
        {32815, StatusElementKind::Icon, 334, "Link to HomePage", "", "", 0, 0, 0, 0, 0, true},
    };
    return elements;
}

// Scans the table from the left and returns the first row with that id; FindStatusElement(32965)
// yields the volume slider row with range 0 to 200 and position 120.
const StatusElement* FindStatusElement(UINT id) {
    for (const StatusElement& e : StatusBarElements()) {
        if (e.id == id) return &e;
    }
    // Reached for any id not in the table, such as 0.
    return nullptr;
}
