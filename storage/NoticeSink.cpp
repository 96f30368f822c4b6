/*
 * Provides one shared sink that drops whatever it is told.
 */
#include "storage/NoticeSink.h"

namespace sumire {

namespace {

class Unheard : public NoticeSink {
public:
    void tell(const Notice&) override {}
};

} // namespace

NoticeSink& NoticeSink::unheard()
{
    static Unheard sink;
    return sink;
}

} // namespace sumire
