/*
 * Loads a shared library on first need and opens the statistics window through a function found in
 * it by name. run() reads the content from the book, and show() fetches that function and hands it
 * the content by pointer. The module path has to be set before the first load attempt, because the
 * outcome of that attempt is kept and a later path has no effect.
 */
#include "dialogs/StatisticsLoader.h"

#include "book/EditBook.h"
#include "book/QuizBook.h"
#include "platform/qt/MessageBox.h"

#include <dlfcn.h>

namespace sumire {

namespace {

// A failed load leaves `tried` set and `entry` null, which is how it is told from a load not yet
// attempted.
struct Module {
    std::string path;
    bool tried = false;
    StatisticsLoader::Entry entry = nullptr;
};

// One module for the program's whole life: once Qt Charts is loaded, Qt holds on to what it registered, so it
// is never unloaded.
Module& module()
{
    static Module theModule;
    return theModule;
}

} // namespace

void StatisticsLoader::setModulePath(std::string path)
{
    module().path = std::move(path);
}

StatisticsLoader::Entry StatisticsLoader::entry()
{
    Module& loaded = module();
    // An empty path does not count as an attempt, so a call made before setModulePath returns null
    // without ruling out a later load.
    if (!loaded.tried && !loaded.path.empty()) {
        loaded.tried = true;
        // RTLD_NOW resolves the library's functions at once, so a missing one fails the load here
        // instead of ending the program at its first call.
        if (void* handle = ::dlopen(loaded.path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            // A library without the named function gives null, which show() treats like a failed
            // load.
            loaded.entry = reinterpret_cast<Entry>(::dlsym(handle, kEntryName));
        }
    }
    return loaded.entry;
}

std::optional<std::int32_t> StatisticsLoader::show(StatisticsContent content, QWidget* parent)
{
    const Entry run = entry();
    if (run == nullptr) {
        MessageBox::warning(parent, QStringLiteral("学習の記録の画面を開けません。\n"
                                                   "プログラムのフォルダーの sumire-statistics.so を読み込めません。"));
        return std::nullopt;
    }
    // Used only when the function returns true, so a chosen 0 stays distinct from no choice.
    std::int32_t chosen = 0;
    if (!run(&content, parent, &chosen)) {
        return std::nullopt;
    }
    return chosen;
}

template <typename OpenBook>
std::optional<std::int32_t> StatisticsLoader::run(OpenBook& book, LearningRecord& record, const std::string& key,
                                                  QWidget* parent)
{
    std::optional<StatisticsContent> content = StatisticsContent::read(book, record, key, parent);
    // read() has already shown its warning, so no second message follows.
    if (!content) {
        return std::nullopt;
    }
    return show(std::move(*content), parent);
}

// As the template is defined in this source file, each book type needs its instantiation here.
template std::optional<std::int32_t> StatisticsLoader::run<QuizBook>(QuizBook&, LearningRecord&, const std::string&,
                                                                     QWidget*);
template std::optional<std::int32_t> StatisticsLoader::run<EditBook>(EditBook&, LearningRecord&, const std::string&,
                                                                     QWidget*);

} // namespace sumire
