#include "ui/notifications/Toasts.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/CentralNotificacoesUI.h"
#include "ui/notifications/NotificacaoUI.h"

TFormToast::TFormToast(QWidget* dono)
    : QWidget(dono, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setWindowOpacity(0);
}

TFormToast* TFormToast::CriarPara(const TNotificacao& n, QWidget* dono, TAcao agir, TAcao fechar) {
    auto* t = new TFormToast(dono);
    t->FCard = new TCardNotificacao(t);
    t->FCard->AoAgir = std::move(agir);
    t->FCard->AoFechar = std::move(fechar);
    t->FCard->SetNotif(n);
    t->resize(404, t->FCard->height());
    t->FExpira = ExpiracaoDoToast(n, Relogio::Agora());
    return t;
}

void TFormToast::Mostrar() {
    show();
    raise();
}

void TFormToast::DefinirMouseDentro(bool dentro) {
    FMouseDentro = dentro;
    if (!dentro && !FSaindo) FExpira = ExpiracaoAposMouse(Relogio::Agora());
}

TTickerToasts::TTickerToasts(QWidget* dono, TFormToast::TAcao agir) : FDono(dono), FAgir(std::move(agir)) {
    FTimer.setInterval(kPassoAnimacaoMs);
    connect(&FTimer, &QTimer::timeout, this, &TTickerToasts::Passo);
    FEspera.setSingleShot(true);
    FEspera.setInterval(kEsperaToastsMs);
    connect(&FEspera, &QTimer::timeout, this, &TTickerToasts::Entrar);
}

TTickerToasts::~TTickerToasts() { qDeleteAll(FToasts); }

void TTickerToasts::EntrarDepois() {
    if (TCentralNotificacoes::Instancia().Total() > 0) FEspera.start();
}

void TTickerToasts::Entrar() {
    if (AoMudar) AoMudar();
    const int total = TCentralNotificacoes::Instancia().Total();
    FFila = ToastsNaFila(total);
    FProximo = 0;
    FRelogio = 0;
    FTimer.start();
    LogInfo(QStringLiteral("Notificacoes"), QStringLiteral("toasts"),
            QStringLiteral("%1 de %2 na fila de entrada").arg(FFila).arg(total));
}

void TTickerToasts::Acrescentar(const TNotificacao& n) {
    TFormToast* t = TFormToast::CriarPara(n, FDono, FAgir, [this](TCardNotificacao* card, const TNotificacao&) {
        for (TFormToast* x : FToasts)
            if (x->FCard == card) x->Sair();
    });
    FToasts.append(t);
    t->Mostrar();
}

void TTickerToasts::Destacar(const QString& aId) {
    if (AoMudar) AoMudar();
    const QString id = aId.trimmed().toUpper();
    for (const auto& n : TCentralNotificacoes::Instancia().Lista()) {
        if (n->Id != id) continue;
        for (TFormToast* t : FToasts)
            if (!t->Saindo() && t->FCard->Notif()->Id == id) t->Sair();
        Acrescentar(*n);
        FTimer.start();
        return;
    }
}

void TTickerToasts::Passo() {
    const auto& lista = TCentralNotificacoes::Instancia().Lista();
    if (FFila > 0) {
        FRelogio += kPassoAnimacaoMs;
        if (FToasts.isEmpty() || FRelogio >= kIntervaloEntradaMs) {
            FRelogio = 0;
            --FFila;
            if (FProximo < static_cast<int>(lista.size())) Acrescentar(*lista[FProximo]);
            ++FProximo;
        }
    }
    QPoint ancora(0, 0);
    int largura = 900;
    if (FDono) {
        ancora = FDono->mapToGlobal(QPoint(0, 0));
        largura = FDono->width();
    }
    const int x = ancora.x() + largura - 428;
    int alvo = ancora.y() + 96;
    const QDateTime agora = Relogio::Agora();
    bool removeu = false;
    for (qsizetype i = FToasts.size() - 1; i >= 0; --i) {
        TFormToast* t = FToasts[i];
        t->FAlvoTop = alvo;
        alvo += t->height() + 10;
        if (!t->FSaindo) {
            const TNotificacao* nossa = t->FCard->Notif();
            const TNotificacao* viva = nullptr;
            for (const auto& n : lista)
                if (n->Id == nossa->Id) viva = n.get();
            if (!viva) t->Sair();
            else if (viva->Lida && !nossa->Lida) {
                TNotificacao lida = *nossa;
                lida.Lida = true;
                t->FCard->SetNotif(lida);
            }
        }
        if (!t->FSaindo && t->FExpira.isValid() && !t->FMouseDentro && agora >= t->FExpira) t->Sair();
        if (t->FSaindo) {
            t->move(Aproximar(t->x(), x + 444), t->y());
            t->FAlfa = t->FAlfa <= 20 ? 0 : t->FAlfa - 20;
            t->setWindowOpacity(t->FAlfa / 255.0);
            if (t->x() >= x + 440 || t->FAlfa == 0) {
                FToasts.removeAt(i);
                delete t;
                removeu = true;
            }
        } else if (t->FEntrando) {
            if (!t->FPosicionado) {
                t->FPosicionado = true;
                t->move(x + 444, t->FAlvoTop);
            } else {
                t->move(Aproximar(t->x(), x), t->y());
                t->FAlfa = t->FAlfa + 22 > 234 ? 255 : t->FAlfa + 22;
                t->FEntrando = t->x() != x;
            }
            t->setWindowOpacity(t->FAlfa / 255.0);
        } else {
            t->move(Aproximar(t->x(), x), Aproximar(t->y(), t->FAlvoTop));
        }
    }
    if (removeu && AoMudar) AoMudar();
    if (FToasts.isEmpty() && FFila == 0) FTimer.stop();
}
