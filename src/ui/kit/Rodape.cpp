#include "ui/kit/Rodape.h"

#include "platform/base/Relogio.h"
#include "ui/kit/Acoes.h"
#include "ui/kit/Alinhamento.h"
#include "ui/kit/Arranjo.h"

#include <QChildEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {
QList<TBotaoBS*> BotoesDe(QWidget* barra) {
    return barra ? barra->findChildren<TBotaoBS*>(Qt::FindDirectChildrenOnly) : QList<TBotaoBS*>();
}

bool Visivel(const TBotaoBS* b) { return b->isVisibleTo(b->parentWidget()); }

int ChaveDeEsquerda(const TBotaoBS* b) { return b->x() == 0 ? INT_MAX : b->x(); }

bool EhMais(const TBotaoBS* b) { return qobject_cast<const TBotaoMais*>(b) != nullptr; }

TItemBarra ItemDe(const TBotaoBS* b) {
    TItemBarra i;
    i.chaveGrupo = ChaveDeGrupoNaBarra(b);
    i.grupo = b->Grupo();
    i.largura = b->width();
    i.direita = LadoDireitoNaBarra(b);
    i.sair = b->Funcao() == fnSair;
    i.recolhido = b->Recolhido();
    i.lugar = b->Lugar();
    return i;
}

// Visible buttons; in a footer ordered by group key, then by left key.
QList<TBotaoBS*> Listados(QWidget* barra) {
    QList<TBotaoBS*> l;
    for (TBotaoBS* b : BotoesDe(barra))
        if (Visivel(b)) l.append(b);
    if (qobject_cast<TRodapeBS*>(barra))
        std::stable_sort(l.begin(), l.end(), [](const TBotaoBS* a, const TBotaoBS* b) {
            const int ga = ChaveDeGrupoNaBarra(a), gb = ChaveDeGrupoNaBarra(b);
            return ga != gb ? ga < gb : ChaveDeEsquerda(a) < ChaveDeEsquerda(b);
        });
    return l;
}
}

bool LadoDireitoNaBarra(const TBotaoBS* b) {
    if (!qobject_cast<const TRodapeBS*>(b->parentWidget())) return b->Funcao() == fnSair;
    if (EhMais(b)) return false;
    if (b->Lado() != ldPelaFuncao) return b->Lado() == ldDireita;
    return b->Funcao() == fnSair;
}

int ChaveDeGrupoNaBarra(const TBotaoBS* b) {
    if (!qobject_cast<const TRodapeBS*>(b->parentWidget())) return b->Grupo();
    if (EhMais(b)) return ChaveGrupoMais;
    if (b->Funcao() == fnSair && b->Lado() == ldPelaFuncao) return ChaveGrupoSair;
    return b->Grupo();
}

void IgualarLargurasDoGrupo(QWidget* barra) {
    const QList<TBotaoBS*> botoes = BotoesDe(barra);
    auto conta = [](const TBotaoBS* b) { return Visivel(b) && !b->Caption().trimmed().isEmpty(); };
    for (TBotaoBS* b : botoes) {
        const int chave = ChaveDeGrupoNaBarra(b);
        if (!conta(b) || chave == 0) continue;
        int maior = b->width();
        for (const TBotaoBS* o : botoes)
            if (conta(o) && ChaveDeGrupoNaBarra(o) == chave) maior = std::max(maior, o->width());
        if (maior != b->width()) b->resize(maior, b->height());
    }
}

void ArrumarBotoes(QWidget* barra) {
    const QList<TBotaoBS*> todos = BotoesDe(barra);
    const bool algumColorido = std::any_of(todos.begin(), todos.end(), [](const TBotaoBS* b) {
        return Visivel(b) && b->Funcao() != fnSair && b->Estilo() != ebNeutro;
    });
    for (TBotaoBS* b : todos) {
        if (b->Funcao() != fnSair || b->Cor() != cbNenhuma) continue;
        if (b->PadraoDaAcao() && b->AplicarCorDaAcao()) continue;
        b->SetTom(algumColorido ? tmContorno : tmCheio);
        b->update();
    }
    const bool comGrupos = std::any_of(todos.begin(), todos.end(), [](const TBotaoBS* b) { return b->Grupo() != 0; });
    if (comGrupos) IgualarLargurasDoGrupo(barra);

    const bool rodape = qobject_cast<TRodapeBS*>(barra) != nullptr;
    const QList<TBotaoBS*> lista = Listados(barra);
    QList<TItemBarra> itens;
    for (const TBotaoBS* b : lista) itens.append(ItemDe(b));
    ArranjarBarra(itens, barra->width(), comGrupos, rodape);
    for (int i = 0; i < lista.size(); ++i) {
        lista[i]->SetLugar(itens[i].lugar);
        lista[i]->PorCorpoNoRodape(itens[i].corpoX, lista[i]->width() - 8);
    }
}

TBotaoMais::TBotaoMais(QWidget* pai) : TBotaoBS(pai) {
    SetCaption(QStringLiteral("Mais"));
    SetEstilo(ebNeutro);
    SetFuncao(fnNeutro);
    SetTom(tmClaro);
    SetFocoTraco(true);
    SetHint(QStringLiteral("Ações que não couberam na barra"));
    SetGlifo(QString(QChar(0xE712)));
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToHide, this, [this] { m_fechouEm = Relogio::Ticks(); });
}

void TBotaoMais::MontarMenu() {
    m_menu->clear();
    QList<TBotaoBS*> recolhidos;
    for (TBotaoBS* b : BotoesDe(parentWidget()))
        if (b->Recolhido()) recolhidos.append(b);
    std::stable_sort(recolhidos.begin(), recolhidos.end(),
                     [](const TBotaoBS* a, const TBotaoBS* b) { return a->Grupo() < b->Grupo(); });
    for (TBotaoBS* b : recolhidos) {
        QString texto = b->Caption().trimmed();
        if (texto.isEmpty()) {
            texto = b->Hint().trimmed();
            const int i = texto.indexOf(QStringLiteral(" -- "));
            if (i >= 0) texto = texto.left(i);
        }
        QAction* a = m_menu->addAction(texto);
        a->setEnabled(b->isEnabled());
        a->setData(b->Glifo());
        QPointer<TBotaoBS> alvo(b);
        // The collapsed button's own click runs once the menu has closed.
        connect(a, &QAction::triggered, b, [alvo] {
            QTimer::singleShot(0, alvo, [alvo] {
                if (alvo) alvo->Click();
            });
        });
    }
}

void TBotaoMais::Click() {
    TBotaoBS::Click();
    if (Relogio::Ticks() - m_fechouEm < 300) return;
    MontarMenu();
    if (m_menu->actions().isEmpty()) return;
    const QSize s = m_menu->sizeHint();
    m_menu->popup(mapToGlobal(QPoint(4, -s.height())));
}

TRodapeBS::TRodapeBS(QWidget* pai) : TPainelBS(pai) {
    SetCorFundo(Neutro::Rodape);
    SetLinhaTopo(true);
    resize(pai ? pai->width() : 600, 64);
    AlinharAoPai(this, TAlinhamento::Base);
}

void TRodapeBS::SetResponsivo(bool v) {
    if (v == m_responsivo) return;
    m_responsivo = v;
    Arrumar();
}

TBotaoMais* TRodapeBS::BotaoMais() const {
    return findChild<TBotaoMais*>(QString(), Qt::FindDirectChildrenOnly);
}

void TRodapeBS::Arrumar() {
    if (m_arrumando) return;
    m_arrumando = true;
    for (TBotaoBS* b : BotoesDe(this)) AjustarLarguraAutomatica(b);
    if (m_responsivo) {
        IgualarLargurasDoGrupo(this);
        Recolher();
    }
    ArrumarBotoes(this);
    if (m_responsivo) PosicionarMais();
    m_arrumando = false;
}

void TRodapeBS::Recolher() {
    for (TBotaoBS* b : BotoesDe(this)) b->PorRecolhido(false);
    TBotaoMais* mais = BotaoMais();
    if (mais) mais->hide();
    QList<TBotaoBS*> lista;
    for (TBotaoBS* b : Listados(this))
        if (b != mais) lista.append(b);
    QList<TItemBarra> itens;
    for (const TBotaoBS* b : lista) itens.append(ItemDe(b));
    if (CabeNaBarra(itens, width())) return;
    if (!mais) {
        mais = new TBotaoMais(this);
        if (!window()->findChild<QObject*>(QStringLiteral("btMaisAcoes"))) mais->setObjectName(QStringLiteral("btMaisAcoes"));
        mais->PorCorpoEm(12, 13, LarguraNatural(mais));
    }
    mais->show();
    const bool precisa = RecolherExcedentes(itens, width(), mais->width() - 8);
    for (int i = 0; i < lista.size(); ++i) lista[i]->PorRecolhido(itens[i].recolhido);
    mais->hide();
    if (precisa) mais->show();
}

void TRodapeBS::PosicionarMais() {
    TBotaoMais* mais = BotaoMais();
    if (!mais || !Visivel(mais)) return;
    QList<TItemBarra> itens;
    for (TBotaoBS* b : Listados(this)) {
        if (b == mais) continue;
        TItemBarra i = ItemDe(b);
        i.corpoX = b->x() + 4;
        itens.append(i);
    }
    mais->SetLugar(lbSozinho);
    mais->PorCorpoNoRodape(PosicaoDoMais(itens), std::max(mais->width() - 8, LarguraNatural(mais)));
}

void TRodapeBS::resizeEvent(QResizeEvent* e) {
    TPainelBS::resizeEvent(e);
    Arrumar();
}

void TRodapeBS::childEvent(QChildEvent* e) {
    TPainelBS::childEvent(e);
    if (e->added() && e->child()->isWidgetType()) {
        e->child()->installEventFilter(this);
        PedirArrumacao();
    }
}

void TRodapeBS::showEvent(QShowEvent* e) {
    TPainelBS::showEvent(e);
    Arrumar();
}

// Changes of the buttons are batched into one arrangement.
void TRodapeBS::PedirArrumacao() {
    if (m_arrumando || m_pedido) return;
    m_pedido = true;
    QTimer::singleShot(0, this, [this] {
        m_pedido = false;
        Arrumar();
    });
}

bool TRodapeBS::eventFilter(QObject* o, QEvent* e) {
    const auto t = e->type();
    if (qobject_cast<TBotaoBS*>(o) && (t == QEvent::Resize || t == QEvent::ShowToParent || t == QEvent::HideToParent))
        PedirArrumacao();
    return TPainelBS::eventFilter(o, e);
}

TPainelBS* CriarRodape(QWidget* pai) {
    auto* r = new TPainelBS(pai);
    r->resize(pai ? pai->width() : 600, 64);
    // The buttons sit at fixed places in the bar: put in a layout, it keeps its height.
    r->setFixedHeight(64);
    r->SetCorFundo(Neutro::Rodape);
    r->SetLinhaTopo(true);
    AlinharAoPai(r, TAlinhamento::Base);
    return r;
}

TBotaoBS* CriarBotao(QWidget* barra, const QString& legenda, const QString& dica, std::function<void()> aoClicar,
                     TTomBotao tom, TEstiloBotao estilo) {
    auto* b = new TBotaoBS(barra);
    b->SetCaption(legenda);
    if (!dica.isEmpty()) b->SetHint(dica);
    b->SetEstilo(estilo);
    b->SetTom(tom);
    b->SetFocoTraco(true);
    b->SetLarguraAutomatica(true);
    if (aoClicar) QObject::connect(b, &TBotaoBS::clicked, b, aoClicar);
    b->SetPadraoDaAcao(true);
    b->PorCorpoEm(12, 13, LarguraNatural(b));
    ArrumarBotoes(barra);
    return b;
}

TBotaoBS* CriarBotaoDaFuncao(QWidget* barra, const QString& legenda, const QString& dica,
                             std::function<void()> aoClicar, TFuncaoBotao funcao) {
    TBotaoBS* b = CriarBotao(barra, legenda, dica, std::move(aoClicar), TomDaFuncao(funcao, false),
                             EstiloDaFuncao(funcao));
    b->SetFuncao(funcao);
    ArrumarBotoes(barra);
    return b;
}
