/*
 * Builds the settings dialog and keeps the user's choices in its check boxes until they are saved.
 * Carregar fills the boxes from the stored preferences, clicks only refresh the counter and the
 * previews, and Gravar writes the cards, then the menu flags, then calls the apply callback and
 * closes. FCaixas, FPermitidos and the card catalogue share one index, so they must be filled and
 * read in the same order.
 */
#include "ui/notifications/FormConfigVisual.h"

#include "core/log/Log.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/ConfigVisual.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kArea = QStringLiteral("Principal");
const QString kSemPermissao = QStringLiteral(
    "Este usuário não tem permissão para o menu correspondente, então o card não aparece de qualquer forma.");

QLabel* Ajuda(QWidget* pai, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setFont(FonteDoTexto(12));
    l->setStyleSheet(QStringLiteral("color: #6C757D"));
    return l;
}
}

// Twelve cards in a 700 by 300 box give 6 rows, columns of 346 and a height of 292 / 6 = 48, cut
// to 44. Card 7 falls in column 1, row 1, so its rectangle starts at x 350, y 48 and is 338 wide.
QList<QRect> LinhasDosCards(int quantidade, int larguraCliente, int alturaCliente) {
    QList<QRect> r;
    // Also keeps the division by the row count below from dividing by zero.
    if (quantidade <= 0) return r;
    // Rounds up so that an odd card goes to the first column: 5 cards make 3 rows, split 3 and 2.
    const int linhas = (quantidade + 1) / 2;
    const int h = std::max(220, (larguraCliente - 8) / 2);
    // In a short box the rows stop shrinking at 34 and may run past its height; the caller puts
    // them in a scroll area.
    const int altura = std::clamp((alturaCliente - 8) / linhas, 34, 44);
    for (int i = 0; i < quantidade; ++i) {
        const int coluna = i / linhas, linha = i % linhas;
        r.append(QRect(h * coluna + 4, altura * linha + 4, h - 8, altura));
    }
    return r;
}

TfrmConfigVisual::TfrmConfigVisual(QWidget* dono, std::function<bool(const QString&)> permitido,
                                   std::function<void()> aoAplicar)
    : QDialog(dono), FPermitido(std::move(permitido)), FAoAplicar(std::move(aoAplicar)) {
    setWindowTitle(QStringLiteral("Configurações Visuais"));
    setFont(FonteDoTexto(12));
    resize(760, 644);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnCabecalho = CriarCabecalho(this, QStringLiteral("Configurações Visuais"),
                                 QStringLiteral("Escolha o que aparece na tela inicial e como o menu do sistema se "
                                                "apresenta — a escolha vale para esta empresa."));
    layout->addWidget(pnCabecalho);
    auto* abas = new TAbasBS(this);
    abas->setObjectName(QStringLiteral("abas"));
    abas->SetRecuo(18);
    layout->addWidget(abas);
    pgcVisual = new QTabWidget(this);
    // The native tab bar is hidden because the strip above stands in for it; the strip is tied to
    // pgcVisual once both pages have been added.
    pgcVisual->tabBar()->hide();
    layout->addWidget(pgcVisual, 1);

    auto* tsCards = new QWidget;
    auto* lc = new QVBoxLayout(tsCards);
    lc->addWidget(Ajuda(tsCards, QStringLiteral("Desmarque os cards que esta loja não usa. Eles somem da tela inicial e "
                                                "os que ficarem se reorganizam sozinhos, sempre centralizados. Card "
                                                "sem permissão de acesso aparece desabilitado aqui: quem manda "
                                                "primeiro é a permissão do menu.")));
    sbCards = new QScrollArea(tsCards);
    sbCards->setObjectName(QStringLiteral("sbCards"));
    sbCards->setFrameShape(QFrame::NoFrame);
    lc->addWidget(sbCards, 1);
    pgcVisual->addTab(tsCards, QStringLiteral("Cards do Painel"));

    auto* tsMenu = new QWidget;
    auto* lm = new QVBoxLayout(tsMenu);
    lm->addWidget(Ajuda(tsMenu, QStringLiteral("Com o menu lateral ligado, todas as funções do menu principal ficam à "
                                               "esquerda da tela, agrupadas pelas mesmas categorias de cima, com uma "
                                               "linha de busca no alto. A barra de botões grandes sai, e os atalhos "
                                               "dela podem continuar à mão na faixa do título, só com o ícone.")));
    const auto caixa = [&](const QString& texto, const QString& dica) {
        auto* c = new QCheckBox(texto, tsMenu);
        lm->addWidget(c);
        lm->addWidget(Ajuda(tsMenu, dica));
        // Uses clicked, which setChecked does not emit. Code that changes a box itself, such as
        // Carregar and EscolherPrevia, has to call AtualizarMenu afterwards.
        connect(c, &QCheckBox::clicked, this, &TfrmConfigVisual::AtualizarMenu);
        return c;
    };
    caixaMenuLateral = caixa(QStringLiteral("Usar o menu lateral no lugar da barra de atalhos"),
                             QStringLiteral("A troca acontece ao gravar, sem sair do sistema, e vale para todos os "
                                            "usuários desta empresa."));
    caixaAutoRecolher = caixa(QStringLiteral("Recolher sozinho e abrir quando o mouse chegar"),
                              QStringLiteral("Fica só a tira de ícones e abre quando o ponteiro entra nela. Desligado, "
                                             "o menu fica aberto e parado."));
    caixaAtalhos = caixa(QStringLiteral("Mostrar os atalhos da barra no alto da tela"),
                         QStringLiteral("Os mesmos botões da barra, só o ícone, na faixa do título. Clicar num deles "
                                        "abre a tela e mostra onde ela mora no menu."));
    caixaPastilhas = caixa(QStringLiteral("Mostrar o contador das notificações no menu"),
                           QStringLiteral("O número ao lado do módulo, do submenu e da tela em que a pendência se "
                                          "resolve. É a mesma lista do sino."));
    auto* previas = new QHBoxLayout;
    const auto previa = [&](int tag, const QString& titulo, const QString& dica) {
        auto* p = new QLabel(titulo, tsMenu);
        p->setFixedSize(344, 170);
        p->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        p->setMargin(10);
        p->setToolTip(dica);
        // A QLabel has no click signal, so eventFilter catches the mouse release and reads this
        // property to know which layout was picked.
        p->setProperty("tag", tag);
        p->installEventFilter(this);
        previas->addWidget(p);
        return p;
    };
    previa0 = previa(0, QStringLiteral("Barra de atalhos"), QStringLiteral("Clique para usar Barra de atalhos"));
    previa1 = previa(1, QStringLiteral("Menu lateral"), QStringLiteral("Clique para usar Menu lateral"));
    lm->addLayout(previas);
    lm->addStretch(1);
    pgcVisual->addTab(tsMenu, QStringLiteral("Menu Lateral"));
    abas->SetPageControl(pgcVisual);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava e aplica na tela inicial agora"),
                       [this] { Gravar(); }, fnGravar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha sem gravar"), [this] { reject(); },
                       fnSair);
    layout->addWidget(rodape);
    // Comes last because it touches widgets from both pages, the previews included.
    Carregar();
}

void TfrmConfigVisual::Carregar() {
    LogPasso(kArea, QStringLiteral("configurações visuais"), QStringLiteral("montando as abas"));
    // Discards the set in memory, so the window opens with what the database holds now, including
    // changes made at another workstation.
    TConfigCards::Instancia().Recarregar();
    MontarCards();
    caixaMenuLateral->setChecked(TConfigMenuLateral::Ligado());
    caixaAutoRecolher->setChecked(TConfigMenuLateral::AutoRecolher());
    caixaAtalhos->setChecked(TConfigMenuLateral::Atalhos());
    caixaPastilhas->setChecked(TConfigMenuLateral::Pastilhas());
    // The setChecked calls above emit no clicked, so the dependent boxes and the preview borders
    // are brought in line here.
    AtualizarMenu();
}

void TfrmConfigVisual::MontarCards() {
    auto* miolo = new QWidget;
    // The old check boxes die with the previous content widget when setWidget replaces it, so no
    // pointer to them may stay in the list.
    FCaixas.clear();
    FPermitidos.clear();
    const QList<TCardPainel> catalogo = TConfigCards::Catalogo();
    // The constructor gets here before the window is shown, when the viewport may still have a
    // small provisional size; the minimums of 700 and 300 keep the rows usable.
    const QSize cliente = sbCards->viewport()->size();
    const QList<QRect> linhas = LinhasDosCards(static_cast<int>(catalogo.size()), std::max(cliente.width(), 700),
                                               std::max(cliente.height(), 300));
    for (int i = 0; i < catalogo.size(); ++i) {
        const TCardPainel& c = catalogo[i];
        // With no callback, all the cards count as permitted.
        const bool permitido = !FPermitido || FPermitido(c.Menu);
        auto* linha = new QWidget(miolo);
        linha->setObjectName(QStringLiteral("linhaCard%1").arg(i));
        linha->setGeometry(linhas[i]);
        auto* caixa = new QCheckBox(c.Nome, linha);
        caixa->setObjectName(QStringLiteral("caixaCard%1").arg(i));
        // In a row 338 wide the box spans 38 to 330. Without permission it loses 92 and ends at
        // 238, just before the "sem permissão" label at 242.
        caixa->setGeometry(38, (linhas[i].height() - 19) / 2, linhas[i].width() - 46 - (permitido ? 0 : 92), 19);
        // A card without permission still shows its saved value. Gravar writes disabled boxes too,
        // so this is what keeps that value from changing on save.
        caixa->setChecked(TConfigCards::Instancia().Habilitado(c.Id));
        caixa->setEnabled(permitido);
        const QString dica = permitido ? "Card " + c.Nome + " na tela inicial" : kSemPermissao;
        caixa->setToolTip(dica);
        linha->setToolTip(dica);
        if (!permitido) {
            auto* sem = new QLabel(QStringLiteral("sem permissão"), linha);
            sem->setStyleSheet(QStringLiteral("color: #6C757D"));
            sem->setFont(FonteDoTexto(10));
            sem->setGeometry(linhas[i].width() - 96, 0, 90, linhas[i].height());
        }
        connect(caixa, &QCheckBox::clicked, this, &TfrmConfigVisual::Contar);
        FCaixas.append(caixa);
        FPermitidos.append(permitido);
    }
    // The 6 is the number of rows that twelve cards take in two columns. At a row height of 44 the
    // content is at least 272 tall, which gives the scroll area its range.
    miolo->setMinimumSize(linhas.isEmpty() ? QSize() : QSize(linhas.last().right() + 4, linhas.first().height() * 6 + 8));
    sbCards->setWidget(miolo);
    Contar();
}

// A card counts only when it is both checked and permitted, but the total covers the whole
// catalogue. Ten checked out of twelve, one of them without permission, reads "9 de 12 cards
// visíveis".
void TfrmConfigVisual::Contar() {
    int visiveis = 0;
    for (int i = 0; i < FCaixas.size(); ++i) visiveis += FCaixas[i]->isChecked() && FPermitidos[i] ? 1 : 0;
    FTextoSelo = TextoDoSeloDeCards(visiveis, static_cast<int>(FCaixas.size()));
    pnCabecalho->update();
}

void TfrmConfigVisual::AtualizarMenu() {
    const bool ligado = caixaMenuLateral->isChecked();
    // The three options are disabled, not unchecked, so their values are still saved and come back
    // when the side menu is turned on again.
    for (QCheckBox* c : {caixaAutoRecolher, caixaAtalhos, caixaPastilhas}) c->setEnabled(ligado);
    previa1->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 9px").arg(ligado ? "#0D6EFD" : "#DEE5E6"));
    previa0->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 9px").arg(ligado ? "#DEE5E6" : "#0D6EFD"));
}

void TfrmConfigVisual::EscolherPrevia(int tag) {
    caixaMenuLateral->setChecked(tag == 1);
    AtualizarMenu();
}

// Reached from the F2 key and the footer button. The window closes only at the end; a refused
// confirmation or a failed card write leaves it open with the choices intact.
void TfrmConfigVisual::Gravar() {
    int visiveis = 0;
    for (int i = 0; i < FCaixas.size(); ++i) visiveis += FCaixas[i]->isChecked() && FPermitidos[i] ? 1 : 0;
    // Counts as Contar does, so the question also comes up when the only checked cards are ones
    // this user may not open.
    if (visiveis == 0 &&
        !Confirmar(QStringLiteral("Cards do Painel"), QStringLiteral("Nenhum card vai aparecer na tela inicial. Confirma?")))
        return;
    const QList<TCardPainel> catalogo = TConfigCards::Catalogo();
    try {
        // Cards are saved one by one, each in its own transaction. If the fifth write throws, the
        // first four remain saved, and neither the menu flags nor the callback is reached.
        for (int i = 0; i < FCaixas.size(); ++i) TConfigCards::Instancia().Definir(catalogo[i].Id, FCaixas[i]->isChecked());
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Configurações Visuais"), "Não foi possível gravar: " + QString::fromUtf8(e.what()));
        return;
    }
    LogInfo(kArea, QStringLiteral("cards do painel"), QStringLiteral("%1 de %2 visiveis").arg(visiveis).arg(FCaixas.size()));
    // Unlike the card writes, these four log their own errors and do not throw, so control goes on
    // to the callback either way.
    TConfigMenuLateral::DefinirLigado(caixaMenuLateral->isChecked());
    TConfigMenuLateral::DefinirAutoRecolher(caixaAutoRecolher->isChecked());
    TConfigMenuLateral::DefinirAtalhos(caixaAtalhos->isChecked());
    TConfigMenuLateral::DefinirPastilhas(caixaPastilhas->isChecked());
    // Runs after the writes, so a rebuild that reads the preferences finds the new values.
    if (FAoAplicar) FAoAplicar();
    accept();
}

void TfrmConfigVisual::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        Gravar();
        return;
    }
    // Escape depends on this call: QDialog turns it into reject, the same result as the footer's
    // exit button.
    QDialog::keyPressEvent(e);
}

bool TfrmConfigVisual::eventFilter(QObject* o, QEvent* e) {
    // Acts on release, whichever mouse button it was, and returns true so the label does not
    // handle the event as well.
    if ((o == previa0 || o == previa1) && e->type() == QEvent::MouseButtonRelease) {
        EscolherPrevia(o->property("tag").toInt());
        return true;
    }
    return QDialog::eventFilter(o, e);
}
