// Commands that the ribbon and the menus show before the feature behind them is built. Each is
// shown disabled and does nothing. The change that builds a feature deletes its commands' lines
// here; from then on the command's own update rule decides whether it is available.
#pragma once
#include "platform/types.h"

constexpr UINT kPendingCommands[] = {
    // Ribbon, category "口语练习".
    33120,  // 逐句跟读
    33124,  // 自动
    33125,  // 手动
    33121,  // 角色扮演
    33126,  // 开始
    33127,  // 全文配音
    33132,  // 结束
    33128,  // 重置
    33096,  // 录音
    33116,  // 暂停
    33118,  // 停止
    33131,  // 回放
    33129,  // 导出
};

inline bool IsCommandPending(UINT id) {
    for (UINT p : kPendingCommands)
        if (p == id) return true;
    return false;
}
