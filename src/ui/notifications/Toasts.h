#pragma once
// Toasts: the first notifications slide in at the top right of the main
// window, one every 550 ms, stacked newest on top; they leave when their time
// is up, when closed, or when their key is gone from the centre. One step of
// the animation runs every 15 ms (Passo, also called directly by tests).
#include "ui/notifications/Notificacoes.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class TCardNotificacao;

class TFormToast : public QWidget {
    Q_OBJECT
public:
    using TAcao = std::function<void(TCardNotificacao*, const TNotificacao&)>;
    static TFormToast* CriarPara(const TNotificacao& n, QWidget* dono, TAcao agir, TAcao fechar);
    void Mostrar();
    void Sair() { FSaindo = true; }
    bool Saindo() const { return FSaindo; }
    bool Entrando() const { return FEntrando; }
    TCardNotificacao* Card() const { return FCard; }
    QDateTime Expira() const { return FExpira; }
    int Alfa() const { return FAlfa; }
    // Mouse over the toast (enter/leave events; tests set it directly).
    void DefinirMouseDentro(bool dentro);

private:
    friend class TTickerToasts;
    TFormToast(QWidget* dono);
    TCardNotificacao* FCard = nullptr;
    int FAlvoTop = 0;
    QDateTime FExpira;
    bool FSaindo = false, FEntrando = true, FPosicionado = false, FMouseDentro = false;
    int FAlfa = 0;

protected:
    void enterEvent(QEnterEvent*) override { DefinirMouseDentro(true); }
    void leaveEvent(QEvent*) override { DefinirMouseDentro(false); }
};

class TTickerToasts : public QObject {
    Q_OBJECT
public:
    explicit TTickerToasts(QWidget* dono, TFormToast::TAcao agir);
    ~TTickerToasts() override;
    // Evaluation done: after 4000 ms, the entries start (Entrar at once).
    void EntrarDepois();
    void Entrar();
    void Destacar(const QString& aId);
    void Passo();
    const QList<TFormToast*>& Toasts() const { return FToasts; }
    int NaFila() const { return FFila; }
    bool Ativo() const { return FTimer.isActive(); }
    std::function<void()> AoMudar;   // repaints the bell

private:
    void Acrescentar(const TNotificacao& n);
    QPointer<QWidget> FDono;
    TFormToast::TAcao FAgir;
    QList<TFormToast*> FToasts;   // in order of entry
    QTimer FTimer, FEspera;
    int FFila = 0, FProximo = 0, FRelogio = 0;
};
