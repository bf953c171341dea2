#pragma once
// The camera as the program's camera module gives it: Qt Multimedia and the
// sound and video libraries it pulls in live only in that module, loaded the
// first time a screen asks for a camera.
#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

class ICameraDoSistema {
public:
    virtual ~ICameraDoSistema() = default;
    // One description per video input, in the system's order (empty when it has none).
    virtual QStringList Entradas() = 0;
    // The live picture of input `entrada` inside `janela`'s rectangle; false with the library's text in `erro`.
    virtual bool Ligar(int entrada, QWidget* janela, const QRect& retangulo, QString& erro) = 0;
    virtual void Reposicionar(const QRect& retangulo) = 0;
    // The current frame; null when none came.
    virtual QImage Quadro() = 0;
    virtual void Desligar() = 0;
};

// The module's one entry: a new camera, owned by the caller.
using TCriarCameraDoSistema = ICameraDoSistema* (*)();
