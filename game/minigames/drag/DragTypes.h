#pragma once
// Kinds shared by the dragged pieces of the tile, board, mirror, wall and
// classify tasks.

#include <cstdint>

#include "engine/data/Reflect.h"

/// Which of a piece's own axes its drop ray follows.
enum class DirectionType : int32_t { Forward = 0, Back = 1, Right = 2, Left = 3 };
HF_ENUM(DirectionType, {"Forward", DirectionType::Forward}, {"Back", DirectionType::Back},
        {"Right", DirectionType::Right}, {"Left", DirectionType::Left})

/// The kind of a new tile; its name is the name of the bed slots that take it.
enum class TileType : int32_t { Tile1 = 0, Tile2 = 1 };
HF_ENUM(TileType, {"Tile1", TileType::Tile1}, {"Tile2", TileType::Tile2})

/// "Tile1" or "Tile2".
inline const char* TileTypeName(TileType type) { return type == TileType::Tile2 ? "Tile2" : "Tile1"; }
