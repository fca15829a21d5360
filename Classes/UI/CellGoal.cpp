/*
 * Fills a goal cell with a picture and a count, whichever way the cell was built. CellGoalLoader
 * creates it while a layout is being read, and Layer reads the cell's own layout with that same
 * loader. onNodeLoaded then looks up the two child nodes, which initLevelGoalInfo needs; a child
 * that was not found is skipped.
 */
#include "CellGoal.h"

#include <new>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"

CellGoal* CellGoal::create()
{
    auto* cell = new (std::nothrow) CellGoal();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

CellGoal* CellGoal::Layer()
{
    auto* cell = dynamic_cast<CellGoal*>(readScene(kSceneFile, {{"CellGoal", CellGoalLoader::create()}}));
    if (!cell) fenmo2d::log("CellGoal: %s holds no goal cell", kSceneFile);
    return cell;
}

void CellGoal::centreRow(fenmo2d::Node* row, fenmo2d::Node* first, fenmo2d::Node* last, int goals)
{
    if (!row || !first || !last) {
        fenmo2d::log("CellGoal: a goal row without its cells stays where it is");
        return;
    }
    // With cells at 0, 100, 200 and 300 the spacing is 100. Two goals shift the row by (4 - 2) *
    // 100 * 0.5 = 100, so the used cells stand at 100 and 200, around the old middle of 150.
    const float spacing = (last->getPositionX() - first->getPositionX()) / (kRowCells - 1);
    row->setPositionX(row->getPositionX() + static_cast<float>(kRowCells - goals) * spacing * 0.5f);
}

void CellGoal::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _spGoal = bindMember<fenmo2d::Sprite>("spGoal", __func__, __LINE__);
    _lbGoal = bindMember<fenmo2d::Label>("lbGoal", __func__, __LINE__);
}

void CellGoal::initLevelGoalInfo(const std::string& picture, int count)
{
    if (_spGoal) {
        fenmo2d::SpriteFrame* frame = fenmo2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
        if (frame)
            _spGoal->setSpriteFrame(frame);
        else
            fenmo2d::log("CellGoal: no sprite frame '%s'", picture.c_str());
    }
    if (_lbGoal) _lbGoal->setString(std::to_string(count));
}

fenmo2d::Node* CellGoalLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return CellGoal::create();
}
