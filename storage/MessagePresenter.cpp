/*
 * Keeps one process-wide pointer to the installed presenter; while it is null, current() answers
 * with a silent object, so a caller can use the result without a check.
 */
#include "storage/MessagePresenter.h"

namespace sumire {

namespace {

class SilentPresenter : public MessagePresenter {
public:
    void show(const char*, const char*, Icon) noexcept override {}
};

SilentPresenter g_silent;
MessagePresenter* g_installed = nullptr;

} // namespace

MessagePresenter* MessagePresenter::install(MessagePresenter* presenter)
{
    MessagePresenter* previous = g_installed;
    g_installed = presenter;
    return previous;
}

MessagePresenter& MessagePresenter::current()
{
    return g_installed ? *g_installed : g_silent;
}

} // namespace sumire
