/*
 * Appends each notice to a list, which take hands over and empties.
 */
#include "storage/NoticeLog.h"

#include <utility>

namespace sumire {

void NoticeLog::tell(const Notice& notice)
{
    m_notices.push_back(notice);
}

std::vector<Notice> NoticeLog::take()
{
    return std::exchange(m_notices, {});
}

} // namespace sumire
