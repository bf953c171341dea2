#include "ui/notifications/CentralNotificacoesUI.h"

#include "ui/kit/Botao.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/NotificacaoUI.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
constexpr TCor kTitulo = 0x212529, kSecundario = 0x6C757D, kBorda = 0xDEE5E6, kSobre = 0xE2E3E5,
               kFundo = 0xF4F6F9;

QString Glifo(const QString& glifo, const QString& letra) { return TemFonteDeIcones() ? glifo : letra; }
}

// ---- Card --------------------------------------------------------------

TCardNotificacao::TCardNotificacao(QWidget* dono) : QWidget(dono) {
    resize(404, 74);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCardNotificacao::SetNotif(const TNotificacao& n) {
    FNotif = std::make_unique<TNotificacao>(n);
    // Named by its notice, so the operator's card can be told apart on the screen.
    setObjectName("card" + n.Id);
    resize(width(), AlturaIdeal());
    update();
}

int TCardNotificacao::AlturaIdeal() const {
    if (!FNotif) return 74;
    const int t = AlturaDoTexto(FonteDoTexto(14, true), FNotif->Titulo, std::max(80, width() - 118));
    const int d = AlturaDoTexto(FonteDoTexto(12), FNotif->Detalhe, std::max(80, width() - 78));
    return std::max(74, t + d + (FNotif->TemAcao() ? 74 : 36));
}

QRect TCardNotificacao::RetFechar() const { return QRect(QPoint(width() - 36, 9), QPoint(width() - 10, 35)); }

void TCardNotificacao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QCor(CorAtrasDoPai(this, kFundo)));
    if (!FNotif) return;
    const TVisualNivel& v = VisualDoNivel(FNotif->Nivel);
    const bool destaque = FSobreCard && FNotif->TemAcao();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    PintarRetanguloArredondado(p, r, 10, 0, 255, clNenhuma, v.principal);
    PintarRetanguloArredondado(p, r.adjusted(5, 0, 0, 0), 10, destaque ? 1.6 : 1, 255,
                               destaque ? v.principal : kBorda, destaque ? AjustarTomDaCor(v.suave, -55) : clBranco);
    PintarCirculo(p, QRect(QPoint(17, 14), QPoint(51, 48)), v.suave, 255);
    p.setPen(QCor(v.principal));
    p.setFont(TemFonteDeIcones() ? FonteDeIcones(16) : FonteDoTexto(16, true));
    p.drawText(QRect(QPoint(17, 14), QPoint(51, 48)), Qt::AlignCenter, Glifo(v.glifo, v.letra));
    const int lt = std::max(80, width() - 118), ld = std::max(80, width() - 78);
    const int ht = AlturaDoTexto(FonteDoTexto(14, true), FNotif->Titulo, lt);
    const int hd = AlturaDoTexto(FonteDoTexto(12), FNotif->Detalhe, ld);
    p.setFont(FonteDoTexto(14, true));
    p.setPen(QCor(kTitulo));
    p.drawText(QRect(62, 16, lt, ht), Qt::TextWordWrap, FNotif->Titulo);
    p.setFont(FonteDoTexto(12));
    p.setPen(QCor(kSecundario));
    p.drawText(QRect(62, 16 + ht + 4, ld, hd), Qt::TextWordWrap, FNotif->Detalhe);
    FRetAcao = QRect();
    if (FNotif->TemAcao()) {
        const QFont f = FonteDoTexto(12, true);
        FRetAcao = QRect(62, 16 + ht + 4 + hd + 10, QFontMetrics(f).horizontalAdvance(FNotif->TextoAcao) + 38, 28);
        PintarRetanguloArredondado(p, FRetAcao, 14, 0, 255, clNenhuma, FSobreAcao ? v.principal : v.suave);
        const TCor texto = FSobreAcao ? CorDeTextoSobre(v.principal) : v.principal;
        p.setPen(QCor(texto));
        p.setFont(f);
        p.drawText(FRetAcao.adjusted(0, 0, TemFonteDeIcones() ? -12 : 0, 0), Qt::AlignCenter, FNotif->TextoAcao);
        if (TemFonteDeIcones()) {
            p.setFont(FonteDeIcones(10));
            p.drawText(FRetAcao.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, QString(QChar(0xE76C)));
        }
    }
    if (!FNotif->Lida) PintarCirculo(p, QRect(width() - 50, 18, 8, 8), v.principal, 255);
    if (FSobreFechar) PintarCirculo(p, RetFechar(), kSobre, 255);
    p.setPen(QCor(FSobreFechar ? kTitulo : kSecundario));
    p.setFont(TemFonteDeIcones() ? FonteDeIcones(10) : FonteDoTexto(12, true));
    p.drawText(RetFechar(), Qt::AlignCenter, Glifo(QString(QChar(0xE711)), QStringLiteral("x")));
}

void TCardNotificacao::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    FSobreCard = true;
    FSobreFechar = RetFechar().contains(pt);
    FSobreAcao = !FSobreFechar && FRetAcao.contains(pt);
    const bool acao = FNotif && FNotif->TemAcao();
    setCursor(FSobreFechar || acao ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(FSobreFechar ? (FNaLista ? QStringLiteral("Dispensar até amanhã (não desliga o aviso)")
                                        : QStringLiteral("Fechar este aviso"))
                            : (acao ? "Abrir " + FNotif->TextoAcao : QString()));
    update();
}

void TCardNotificacao::leaveEvent(QEvent*) {
    FSobreCard = FSobreAcao = FSobreFechar = false;
    update();
}

void TCardNotificacao::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !FNotif) return;
    const TNotificacao n = *FNotif;
    if (RetFechar().contains(e->position().toPoint())) {
        if (AoFechar) AoFechar(this, n);
    } else if (n.TemAcao() && AoAgir) {
        AoAgir(this, n);
    }
}

// ---- Drop-down ---------------------------------------------------------

QString ResumoDaCentral(bool modoConfig, const TCentralNotificacoes& c) {
    return modoConfig ? QStringLiteral("Escolha o que aparece nesta empresa") : c.Resumo();
}

TFormCentralNotif::TFormCentralNotif(QWidget* dono, std::function<void(const TNotificacao&)> aoAgir)
    : QWidget(dono, Qt::Popup | Qt::FramelessWindowHint), FAoAgir(std::move(aoAgir)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QCor(kFundo));
    setPalette(pal);
    resize(438, 560);
    FCabecalho = new QWidget(this);
    FCabecalho->setGeometry(0, 0, width(), 58);
    FCabecalho->setAutoFillBackground(true);
    QPalette branco = FCabecalho->palette();
    branco.setColor(QPalette::Window, Qt::white);
    FCabecalho->setPalette(branco);
    auto* titulo = new QLabel(QStringLiteral("Notificações"), FCabecalho);
    titulo->setFont(FonteDoTexto(15, true));
    titulo->move(16, 10);
    FResumo = new QLabel(FCabecalho);
    FResumo->setFont(FonteDoTexto(11));
    FResumo->setGeometry(16, 32, 300, 18);
    const auto botao = [&](int x, QChar glifo, const QString& dica) {
        auto* b = new TBotaoIcone(FCabecalho);
        b->setGeometry(width() - x, 14, 30, 30);
        b->SetGlifo(QString(glifo));
        b->SetCorFundo(clBranco);
        b->setToolTip(dica);
        return b;
    };
    connect(botao(108, QChar(0xEC61), QStringLiteral("Marcar todas como lidas")), &TBotaoIcone::clicked, this, [this] {
        TCentralNotificacoes::Instancia().MarcarTodasLidas();
        Recarregar();
        if (AoMudar) AoMudar();
    });
    connect(botao(74, QChar(0xE72C), QStringLiteral("Atualizar agora")), &TBotaoIcone::clicked, this, [this] {
        TCentralNotificacoes::Instancia().Avaliar();
        Recarregar();
        if (AoMudar) AoMudar();
    });
    FBotConfig = botao(40, QChar(0xE713), QStringLiteral("Escolher quais avisos aparecem"));
    connect(FBotConfig, &TBotaoIcone::clicked, this, &TFormCentralNotif::AlternarConfig);
    FLista = new QWidget(this);
    FLista->setGeometry(1, 58, width() - 2, height() - 59);
    FConteudo = nullptr;
}

void TFormCentralNotif::Limpar() {
    // A card's own click may rebuild the page: the old page leaves the tree
    // now and is freed once that event is over.
    if (FConteudo) {
        FConteudo->hide();
        FConteudo->setParent(nullptr);
        FConteudo->deleteLater();
    }
    FConteudo = new QWidget(FLista);
    FConteudo->setGeometry(0, 0, FLista->width(), FLista->height());
}

void TFormCentralNotif::MontarLista() {
    auto& c = TCentralNotificacoes::Instancia();
    int y = 10;
    for (const auto& n : c.Lista()) {
        auto* card = new TCardNotificacao(FConteudo);
        card->SetNaLista(true);
        card->move(12, y);
        card->SetNotif(*n);
        card->AoAgir = [this](TCardNotificacao*, const TNotificacao& x) {
            hide();
            if (FAoAgir) FAoAgir(x);
        };
        card->AoFechar = [this](TCardNotificacao*, const TNotificacao& x) {
            TCentralNotificacoes::Instancia().SilenciarAte(x.Id, 1);
            Recarregar();
            if (AoMudar) AoMudar();
        };
        y = card->geometry().bottom() + 1 + 8;
    }
    if (c.Lista().empty()) {
        auto* vazio = new QLabel(QStringLiteral("Nada pendente por aqui.\nCertificado, notas, fila do WhatsApp e "
                                                "financeiro conferidos."),
                                 FConteudo);
        vazio->setFont(FonteDoTexto(13));
        vazio->setAlignment(Qt::AlignCenter);
        vazio->setWordWrap(true);
        vazio->setGeometry(24, 56, FLista->width() - 48, 80);
        FAlturaConteudo = 150;
    } else {
        FAlturaConteudo = y + 2;
    }
}

void TFormCentralNotif::MontarConfig() {
    auto& c = TCentralNotificacoes::Instancia();
    auto* ajuda = new QLabel(QStringLiteral("A caixa liga e desliga o aviso para esta empresa, de forma permanente. "
                                            "Fechar um card no X é outra coisa: dispensa só até o dia seguinte, e "
                                            "nesse caso aparece uma linha embaixo do aviso."),
                             FConteudo);
    ajuda->setFont(FonteDoTexto(11));
    ajuda->setWordWrap(true);
    ajuda->setGeometry(14, 10, FLista->width() - 28, 50);
    int y = 64;
    for (const TItemCatalogo& item : TCentralNotificacoes::Catalogo()) {
        auto* caixa = new QCheckBox(item.Descricao, FConteudo);
        caixa->setObjectName(item.Id);
        caixa->setFont(FonteDoTexto(12));
        caixa->setToolTip(item.Id);
        caixa->setGeometry(14, y, FLista->width() - 28, 22);
        caixa->setChecked(c.LigadaNaEmpresa(item.Id));
        const QString id = item.Id;
        connect(caixa, &QCheckBox::clicked, this, [id](bool v) {
            TCentralNotificacoes::Instancia().DefinirHabilitada(id, v);
        });
        y += 22;
        QDate ate;
        if (c.SilenciadaAte(item.Id, ate)) {
            auto* link = new QLabel(QStringLiteral("<a href='#'>fechado no X, volta em %1 - mostrar de novo agora</a>")
                                        .arg(ate.toString(QStringLiteral("dd/MM"))),
                                    FConteudo);
            link->setObjectName(item.Id + "_REATIVAR");
            link->setFont(FonteDoTexto(11));
            link->setGeometry(32, y, FLista->width() - 46, 16);
            connect(link, &QLabel::linkActivated, this, [this, id] {
                auto& central = TCentralNotificacoes::Instancia();
                central.ReativarAgora(id);
                central.Avaliar();
                Recarregar();
                if (AoMudar) AoMudar();
            });
            y += 16;
        }
        y += 6;
    }
    FAlturaConteudo = y + 10;
}

void TFormCentralNotif::Recarregar() {
    Limpar();
    if (FModoConfig) MontarConfig();
    else MontarLista();
    FConteudo->resize(FLista->width(), std::max(FAlturaConteudo, FLista->height()));
    FResumo->setText(Resumo());
    FBotConfig->SetGlifo(QString(QChar(FModoConfig ? 0xE76B : 0xE713)));
    FBotConfig->setToolTip(FModoConfig ? QStringLiteral("Voltar para os avisos")
                                       : QStringLiteral("Escolher quais avisos aparecem"));
    Deslocar(FDesloc);
    FConteudo->show();
}

QString TFormCentralNotif::Resumo() const { return ResumoDaCentral(FModoConfig, TCentralNotificacoes::Instancia()); }

void TFormCentralNotif::AlternarConfig() {
    FModoConfig = !FModoConfig;
    FDesloc = 0;
    if (!FModoConfig) {
        TCentralNotificacoes::Instancia().Avaliar();
        if (AoMudar) AoMudar();
    }
    Recarregar();
}

void TFormCentralNotif::Deslocar(int novo) {
    FDesloc = std::clamp(novo, 0, std::max(0, FAlturaConteudo - FLista->height()));
    if (FConteudo) FConteudo->move(0, -FDesloc);
}

void TFormCentralNotif::Rolar(int delta) { Deslocar(FDesloc - static_cast<int>(std::lround(delta / 120.0 * 60))); }

void TFormCentralNotif::wheelEvent(QWheelEvent* e) { Rolar(e->angleDelta().y()); }

void TFormCentralNotif::keyPressEvent(QKeyEvent* e) {
    const int h = FLista->height();
    switch (e->key()) {
    case Qt::Key_Escape:
        if (FModoConfig) AlternarConfig();
        else hide();
        return;
    case Qt::Key_Up: if (!FModoConfig) Deslocar(FDesloc - 40); return;
    case Qt::Key_Down: if (!FModoConfig) Deslocar(FDesloc + 40); return;
    case Qt::Key_PageUp: Deslocar(FDesloc - (h - 40)); return;
    case Qt::Key_PageDown: Deslocar(FDesloc + (h - 40)); return;
    case Qt::Key_Home: Deslocar(0); return;
    case Qt::Key_End: Deslocar(FAlturaConteudo); return;
    default: QWidget::keyPressEvent(e);
    }
}

void TFormCentralNotif::PosicionarSob(QWidget* controle) {
    if (!controle) return;
    const QPoint canto = controle->mapToGlobal(QPoint(controle->width(), controle->height()));
    const int altura = std::clamp(FAlturaConteudo + 58, 200, 560);
    resize(width(), altura);
    FLista->resize(FLista->width(), altura - 59);
    const QRect area = controle->screen() ? controle->screen()->availableGeometry() : QRect(0, 0, 4000, 4000);
    int x = std::max(8, canto.x() - width());
    int y = canto.y() + 6;
    if (y + altura > area.bottom()) y = std::max(8, area.bottom() - 8 - altura);
    move(x, y);
}
