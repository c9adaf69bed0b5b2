"""The pieces tools/make_content.py builds the game's scenes from, one concept a module:

  writer      where files go and how they read (JSON layout, PNG)
  nodes       scene nodes, primitive models, the generated prop meshes
  ui          interface pieces and the task prompt
  hint_icons  the first level's hint pictures
  hands       the player's hand and tools, the bare hands, the hand's animator
  menu        the level's menu canvas
  level_base  the level base prefab
  furniture   the furniture pieces
  rooms       themes, palettes and a level's room
  placement   where tasks go and the furniture that gives way to them
  levels      the task kinds, the forty levels' plan and their scenes
  loading     the loading scene
  resources   room materials, the sound table, camera blends
"""
