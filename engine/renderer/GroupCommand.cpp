#include "renderer/GroupCommand.h"

#include <vector>

namespace fenmo2d {

namespace {
// Queue ids of live group commands; 0 is the renderer's main queue.
struct GroupIdPool
{
    std::vector<int> freeIds;
    int next = 1;
};
GroupIdPool& idPool()
{
    static GroupIdPool pool;
    return pool;
}
} // namespace

GroupCommand::GroupCommand() : RenderCommand(Type::GROUP_COMMAND)
{
    auto& pool = idPool();
    if (!pool.freeIds.empty()) {
        _renderQueueID = pool.freeIds.back();
        pool.freeIds.pop_back();
    } else {
        _renderQueueID = pool.next++;
    }
}

GroupCommand::~GroupCommand()
{
    idPool().freeIds.push_back(_renderQueueID);
}

void GroupCommand::init(float globalOrder)
{
    RenderCommand::init(globalOrder, Mat4::IDENTITY, 0);
}

} // namespace fenmo2d
