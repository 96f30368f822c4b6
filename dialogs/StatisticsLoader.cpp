#include "dialogs/StatisticsLoader.h"

#include "book/BookStore.h"
#include "book/Question.h"
#include "learning/BookStatistics.h"
#include "learning/LocalDay.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/MessageBox.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace sumire {

namespace {

struct Module {
    std::string path;
    bool tried = false;
    StatisticsEntry entry = nullptr;
};

// One module for the program's whole life: once Qt Charts is loaded, Qt holds on to what it registered, so it
// is never unloaded.
Module& module()
{
    static Module theModule;
    return theModule;
}

// The first line of a question's text, as the list shows it.
QString firstLine(const Question& question)
{
    if (!question.questionSide.hasText()) {
        return QStringLiteral("（問題文なし）");
    }
    const QString text = Cp932Text::decodeLines(question.questionSide.text->text());
    return text.section(QLatin1Char('\n'), 0, 0);
}

// What the window shows of the open `book`. A record that cannot be read leaves the figures of the book's counts;
// a book that cannot be read is a warning, and nothing is read.
std::optional<StatisticsContent> contentOf(BookStore& book, LearningRecord& record, const std::string& key,
                                           const ReviewScheduler& scheduler, QWidget* parent)
{
    try {
        BookStatistics statistics = BookStatistics::read(book, record, key, scheduler, now());
        std::vector<QString> weakTexts;
        for (const Question& question : statistics.weakQuestions) {
            weakTexts.push_back(firstLine(question));
        }
        return StatisticsContent{std::move(statistics.figures), std::move(weakTexts),
                                 QFileInfo(QString::fromStdString(book.indexPath())).completeBaseName(),
                                 QString::fromStdString(statistics.recordFault().value_or(std::string())),
                                 std::move(statistics.schedule)};
    } catch (const Book::Error& error) {
        MessageBox::warning(parent, error);
        return std::nullopt;
    }
}

} // namespace

void StatisticsLoader::setModulePath(std::string path)
{
    module().path = std::move(path);
}

StatisticsEntry StatisticsLoader::entry()
{
    Module& loaded = module();
    if (!loaded.tried && !loaded.path.empty()) {
        loaded.tried = true;
        if (void* handle = ::dlopen(loaded.path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            loaded.entry = reinterpret_cast<StatisticsEntry>(::dlsym(handle, kStatisticsEntryName));
        }
    }
    return loaded.entry;
}

std::optional<std::int32_t> StatisticsLoader::show(StatisticsContent content, QWidget* parent)
{
    const StatisticsEntry run = entry();
    if (run == nullptr) {
        MessageBox::warning(parent, QStringLiteral("学習の記録の画面を開けません。\n"
                                                   "プログラムのフォルダーの sumire-statistics.so を読み込めません。"));
        return std::nullopt;
    }
    std::int32_t chosen = 0;
    if (!run(&content, parent, &chosen)) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<std::int32_t> StatisticsLoader::run(BookStore& book, LearningRecord& record, const std::string& key,
                                                  const ReviewScheduler& scheduler, QWidget* parent)
{
    std::optional<StatisticsContent> content = contentOf(book, record, key, scheduler, parent);
    if (!content) {
        return std::nullopt;
    }
    return show(std::move(*content), parent);
}

} // namespace sumire
