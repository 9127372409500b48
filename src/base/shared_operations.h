// Small operations used across the client, and the idle facilities nothing calls.
#pragma once

// Sine and cosine computed in double precision and returned in single precision.
float SinF(float radians);
float CosF(float radians);

// printf-style into a 16-byte buffer; a longer result is cut to 15 characters.
int SprintfS16(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces, in place, the letters of every R ... M ... T pattern of a chat text by '*'. Letters
// count as single bytes (R r M m T t) or as the full-width two-byte forms of the Japanese code page,
// only at character boundaries of the active code page.
void MaskTradeWords(char* text);

struct Point2D {
    float x;
    float y;
};
float SquaredDistance2D(const Point2D& a, const Point2D& b);

// GET of an http:// or https:// address with the agent name "MS": at most size - 1 bytes of the
// body, terminated. 1, or 0 when the address cannot be opened.
int WebGetToBuffer(const char* address, char* buffer, int size);
