"""The pieces tools/make_content.py builds the game's scenes from, one concept a module:

  writer      where files go and how they read (JSON layout, PNG)
  nodes       scene nodes, primitive models, the generated prop meshes
  ui          interface pieces and the task prompt
  hint_icons  the first level's hint pictures
  hands       the player's hand and tools, the bare hands, the hand's animator
  menu        the level's menu canvas
  level_base  the level base prefab
  furniture   the furniture pieces
  decor       pictures, shelves, lamps, plants, rugs and the small things on the furniture
  painter     a 2D painter of tiles that repeat, and the indexed PNGs it writes
  wallpapers  the wallpaper patterns per room theme
  floors      the floor and wall-tile textures
  decor_art   the pictures and the rug patterns, drawn into their atlases
  room_textures  the room textures and materials: a wallpaper atlas per cycle, floors, atlases
  rooms       themes, palettes, a level's shell and what each theme offers to furnish it
  placement   where tasks go, and where furniture goes so that it leaves them alone
  levels      the task kinds, the forty levels' plan and their scenes
  loading     the loading scene
  resources   room materials, the sound table, camera blends
"""
