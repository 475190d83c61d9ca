#pragma once
// Pushes the model-view and projection matrices and loads identities into both, for drawing in
// normalised device coordinates; the destructor pops both and leaves the model-view current.

#include <windows.h>

#include <GL/gl.h>

class QanGlIdentityScope {
public:
    QanGlIdentityScope()
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
    }
    ~QanGlIdentityScope()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    QanGlIdentityScope(const QanGlIdentityScope&) = delete;
    QanGlIdentityScope& operator=(const QanGlIdentityScope&) = delete;
};
