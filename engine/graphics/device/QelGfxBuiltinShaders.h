#pragma once
// Shader texts of the built-in sprite shader pair. Every shader made by the
// create-shader command gets the pixel shader; the sprite renderer brings the
// vertex shader.
extern const char kQelSpriteVertexShaderSource[];
extern const char kQelSpritePixelShaderSource[];
