#pragma once
// What the notification list looks like on screen: level colours and glyphs,
// the bell with its badge of unread notifications, and the toast rules
// (expiry, stacking, easing). The rules are plain functions; the bell is a
// thin painted control over them.
#include "ui/kit/Tema.h"
#include "ui/notifications/Notificacoes.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>

struct TVisualNivel {
    TCor principal;
    TCor suave;
    QString glifo;
    QString letra;
};
const TVisualNivel& VisualDoNivel(TNivelNotificacao n);

// ---- Toast rules -------------------------------------------------------

constexpr int kMaxToasts = 4;
constexpr int kIntervaloEntradaMs = 550;
constexpr int kEsperaToastsMs = 4000;
constexpr int kPassoAnimacaoMs = 15;

// When a toast leaves by itself: never (invalid) for a fixed or critical
// notification, 22 s after creation for a warning, 14 s for the rest.
QDateTime ExpiracaoDoToast(const TNotificacao& n, const QDateTime& criado);
// After the mouse leaves a toast not yet leaving: 6 s later, fixed ones too.
QDateTime ExpiracaoAposMouse(const QDateTime& agora);
// One easing step: within 2 pixels it jumps there; otherwise it moves by the
// sign of the distance plus 28% of the distance, rounded.
int Aproximar(int atual, int alvo);
// Target tops of a stack of toasts (heights most recent first), from `topo`
// down with 10 pixels between them.
QList<int> ToposDaPilha(int topo, const QList<int>& alturas);
// How many toasts enter after the entry delay: the first four of the list.
int ToastsNaFila(int total);

// ---- Bell --------------------------------------------------------------

// The badge: its text and rectangle on a bell `largura` wide (empty without unread).
struct TSeloDoSino {
    QString texto;
    QRect ret;
    bool pilula = false;
};
TSeloDoSino SeloDoSino(int naoLidas, int largura, const std::function<int(const QString&)>& medir);

class TSinoNotificacoes : public QWidget {
    Q_OBJECT
public:
    explicit TSinoNotificacoes(QWidget* pai = nullptr);
    // Repaints from the centre's list.
    void Pulsar();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool FSobre = false;
    int FPulso = 0;
};

// The calls the main window makes.
class TNotificacaoUI {
public:
    // Puts the bell in `aBarra` (right side, vertically centred) once.
    static void Instalar(QWidget* aDono, QWidget* aBarra);
    static void MoverPara(QWidget* aNovaCasa);
    // Evaluates (with the reads already made, when given), repaints the bell
    // and starts the toasts (4 s later, or at once).
    static void ApresentarDepois(const TLeiturasNotificacoes* lidas = nullptr);
    static void Apresentar();
    // Shows that key's notification as a toast now.
    static void Destacar(const QString& aId);
    static void Reavaliar();
    // Opens or closes the drop-down under the bell.
    static void AbrirCentral();
    static void Repintar();
    static void Encerrar();
    static bool Instalada();
    static TSinoNotificacoes* Sino();
    static QWidget* Central();
    static class TTickerToasts* Ticker();
};
