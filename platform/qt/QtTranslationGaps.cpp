#include "platform/qt/QtTranslationGaps.h"

#include <cstring>

namespace sumire {

namespace {

struct Gap {
    const char* source;
    const char* japanese;
};

// The words of the context "QAbstractFileIconProvider" in Qt 6.4, in the catalogue's own spelling.
constexpr Gap kFileKinds[] = {
    {"Drive", "ドライブ"},   {"Folder", "フォルダ"}, {"Shortcut", "ショートカット"},
    {"Alias", "エイリアス"}, {"Unknown", "不明"},
};

} // namespace

QString QtTranslationGaps::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0) {
        return {};
    }
    for (const Gap& gap : kFileKinds) {
        if (std::strcmp(sourceText, gap.source) == 0) {
            return QString::fromUtf8(gap.japanese);
        }
    }
    return {};
}

} // namespace sumire
