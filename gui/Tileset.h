#pragma once
// The nine-slice frame: up to nine pieces of the GUI atlas (four corners, four edges, a centre)
// laid out over the node's content size as quads of one batch, so a frame is one draw call.
// Corners keep their size; edges and the centre are stretched (pieces up to 8 pixels) or tiled.
// Pieces are numbered 1 to 9 in keypad order, bottom row first. Main thread only.

#include <array>
#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "engine/base/CCGeometry.h"
#include "engine/sprites/CCSpriteBatchNode.h"

namespace cocos2d {
class CCSpriteFrame;
}

class Tileset : public cocos2d::CCSpriteBatchNode {
public:
    /// The texture cache key of the GUI atlas.
    static const char* atlasPath() { return "static/data/atlas_gui.png"; }

    /// tag: the key under which a widget files the tileset among its decorations. Takes the GUI
    /// atlas only when the texture cache already holds it; without it the tileset draws nothing.
    explicit Tileset(int tag, int capacity = 8);
    ~Tileset() override;

    // Factories: an empty pointer when the GUI atlas is not loaded.
    /// The nine pieces prefix + "BL.png", "B.png", ... "TR.png".
    static std::shared_ptr<Tileset> create(int tag, const std::string& prefix, int capacity);
    /// Only the centre: one stretched or tiled picture.
    static std::shared_ptr<Tileset> createSingle(int tag, const std::string& name, int capacity);
    /// Pieces 2, 5 and 8: a vertical strip with end caps.
    static std::shared_ptr<Tileset> createVertical(int tag, const std::string& bottom,
                                                   const std::string& centre, const std::string& top,
                                                   int capacity);
    /// Pieces 4, 5 and 6: a horizontal strip with end caps.
    static std::shared_ptr<Tileset> createHorizontal(int tag, const std::string& left,
                                                     const std::string& centre, const std::string& right,
                                                     int capacity);
    static std::shared_ptr<Tileset> createWithPiece(int tag, int index, const std::string& name,
                                                    int capacity);
    static std::shared_ptr<Tileset> createEmpty(int tag, int capacity);

    /// index 1..9; a name the sprite-frame cache does not know clears the piece.
    void setPiece(int index, const std::string& name, bool rebuildNow);
    /// Lays the pieces out for the current content size.
    void rebuild();
    void computeBorders();
    /// The content size is the frame's visible size in the parent's units; rebuilds.
    void setContentSize(const cocos2d::CCSize& size) override;

    // Border thicknesses of the last computeBorders, in the parent's units.
    int getLeftBorder() const { return m_leftBorder; }
    int getRightBorder() const { return m_rightBorder; }
    int getTopBorder() const { return m_topBorder; }
    int getBottomBorder() const { return m_bottomBorder; }
    /// Left + right borders plus the centre piece's width.
    int getBordersWidth() const { return m_bordersWidth; }
    /// Bottom + top borders plus the centre piece's height.
    int getBordersHeight() const { return m_bordersHeight; }

    void setColor(const cocos2d::ccColor3B& color);
    /// raw: write the colour as it is even when the texture has premultiplied alpha.
    void setOpacity(int opacity, bool raw);
    /// The program of the quads; empty: the default texture program.
    void setShaderProgram(const std::string& name);
    /// Turns clipping on for good; the rectangle is in the node's parent units from its origin.
    void setClipRect(const cocos2d::CCRect& rect);
    void visit() override;

    int getKey() const { return m_tag; }
    /// Files the tileset under another decoration key (before it is added to a widget).
    void setKey(int key) { m_tag = key; }
    bool hasAtlas() const;
    const cocos2d::ccColor3B& getColor() const { return m_color; }
    int getOpacity() const { return m_opacity; }
    bool isClipping() const { return m_clipping; }
    const cocos2d::CCRect& getClipRect() const { return m_clipRect; }
    const std::shared_ptr<cocos2d::CCSpriteFrame>& getPiece(int index) const;
    /// Quads in the batch.
    unsigned int getQuadCount() const;

private:
    float pieceWidth(int index) const;
    float pieceHeight(int index) const;
    /// The sprite whose quad every piece of a rebuild is copied from (one sprite, not one per
    /// quad): shows the piece at natural size, anchored at its bottom left.
    const std::shared_ptr<class cocos2d::CCSprite>& stamp(const std::shared_ptr<cocos2d::CCSpriteFrame>& piece);
    /// One quad of the piece at the point; sx, sy: stretched lengths (0 keeps the natural size).
    /// front: inserted beneath the quads already placed.
    void placeQuad(int index, float x, float y, float sx, float sy, bool front);
    void tileHorizontally(int index, float x, float y, float length, float stretch, bool front);
    void tileVertically(int index, float x, float y, float length, float stretch, bool front);
    void tileArea(int index, float x, float y, float width, float height);
    /// Appends the sprite's quad when its texture is the batch's; front: at index 0.
    void insertSprite(const std::shared_ptr<class cocos2d::CCSprite>& sprite, bool front);
    void writeQuadColors(bool raw);

    int m_tag;
    int m_leftBorder = 0;
    int m_topBorder = 0;
    int m_bottomBorder = 0;
    int m_rightBorder = 0;
    int m_bordersWidth = 0;
    int m_bordersHeight = 0;
    cocos2d::CCRect m_clipRect;
    bool m_clipping = false;
    int m_opacity = 255;
    cocos2d::ccColor3B m_color{255, 255, 255};
    std::array<std::shared_ptr<cocos2d::CCSpriteFrame>, 9> m_pieces;
    std::shared_ptr<cocos2d::CCSprite> m_stamp;  // during a rebuild only
};
