#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace SystemTests::Linux
{
/// What one measurement read and the next one of the same run reads again, handed over: the
/// first leaves it, the next takes it (nothing stays left after that). Only a value read below
/// the same root is taken. Tests run one at a time on the host's thread; the lock only keeps two
/// hosts' runs in one process from tearing it. Value has Root().
template <class Value>
class Handover
{
public:
    void Leave(std::shared_ptr<const Value> value)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_left = std::move(value);
    }

    /// The value left below root, taken; else nullptr.
    std::shared_ptr<const Value> Take(const std::string& root)
    {
        std::shared_ptr<const Value> value;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            value.swap(m_left);
        }
        if (value && value->Root() == root)
            return value;
        return nullptr;
    }

private:
    std::mutex m_lock;
    std::shared_ptr<const Value> m_left;
};
}  // namespace SystemTests::Linux
