/*
 * Opens the book before computing its key, which needs the opened path; the members' declaration
 * order ensures this.
 */
#include "cli/RecordedBook.h"

#include "cli/HomeFolder.h"

namespace sumire::cli {

RecordedBook::RecordedBook(const Arguments& arguments)
    : opened(arguments.positional()[0], OpenedBook::Access::Read),
      record(HomeFolder::of(arguments).recordFile()),
      key(HomeFolder::of(arguments).bookKey(opened.path()))
{
}

} // namespace sumire::cli
