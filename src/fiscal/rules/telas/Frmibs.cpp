/*
 * Shows the IBS/CBS classification table in an editable grid, with four long texts of the current
 * row in boxes below it, and writes changed values back row by row. Edits from the grid and from
 * the boxes both land in m_pendentes, under row and column name, and stay there until GravarLinha
 * has written the row. F2 writes the current row; leaving asks first and then writes every row
 * still pending. The handlers share m_carregando: while it is set, a change made by the code
 * itself is not recorded as an edit.
 */
#include "fiscal/rules/telas/Frmibs.h"

#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/ClassificacaoTributaria.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// The position in this list ties three things together: the column name, the label in rotulos and
// the box in textos. A new entry needs its label at the same position.
const QStringList kLongos = {QStringLiteral("DESCR_CCLASSTRIB"), QStringLiteral("LC_REDACAO"), QStringLiteral("LC_214_25"),
                             QStringLiteral("CREDITO_PARA")};
}

Tfrmibs::Tfrmibs(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmibs"));
    setWindowTitle(QStringLiteral("Classificação Tributária (cClassTrib)"));
    setFont(FonteDoTexto(10));
    resize(1300, 700);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Classificação Tributária (cClassTrib)"),
                                    QString::fromUtf8("A tabela oficial do IBS e da CBS: clique na célula para alterar; os textos "
                                                      "longos da linha selecionada se alteram na ficha de baixo.")));
    m_modelo = new TModeloConsulta(this);
    auto q = ListarClassificacoes(m_dados.Conexao);
    m_modelo->Carregar(*q);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(m_modelo);
    // The rows are the official table's: none is added here.
    grade->SetInclusao(false);
    grade->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::CurrentChanged);
    const auto& colunas = ColunasClassificacao();
    // Titles and flags are matched by position, so the query must return its columns in the order
    // of ColunasClassificacao(). The double bound copes with lists of different lengths.
    for (int i = 0; i < colunas.size() && i < grade->QtdColunas(); ++i) {
        TColunaBS* c = grade->Coluna(i);
        c->SetTitulo(colunas[i].Faixa + QStringLiteral("|") + colunas[i].Coluna);
        c->Quebra = colunas[i].Quebra;
        // Long texts are read-only in the cell because the boxes below edit them; CCLASSTRIB is
        // locked because it identifies the row being written.
        c->SomenteLeitura = colunas[i].Longo || colunas[i].Coluna == QLatin1String("CCLASSTRIB");
        c->Link = colunas[i].Coluna == QLatin1String("LINK");
        if (c->Quebra) c->SetLargura(260);
    }
    grade->SetAlturaLinha(48);
    grade->AjustarAlturaDosTitulos();
    caixa->addWidget(grade, 1);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (m_carregando) return;
        const QString coluna = m_modelo->Campos().value(i.column());
        if (coluna == QLatin1String("CCLASSTRIB")) return;
        // Edits are kept by model row number, so the rows must not be reloaded or reordered while
        // any are pending. A cell changed twice keeps the last value.
        m_pendentes[i.row()][coluna] = m_modelo->Valor(i.row(), i.column());
    });
    // The connection has to follow setModel(), which gives the grid a new selection model. Moving
    // between columns of one row does not refill the boxes.
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& agora, const QModelIndex& antes) {
                if (agora.row() != antes.row()) MostrarTextos();
            });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { AbrirLink(i); });

    auto* ficha = new QGroupBox(QStringLiteral("Textos longos"), this);
    auto* g = new QGridLayout(ficha);
    const QStringList rotulos = {QString::fromUtf8("Descrição (DESCR_CCLASSTRIB)"), QString::fromUtf8("Redação da LC (LC_REDACAO)"),
                                 QStringLiteral("LC 214/25 (LC_214_25)"), QString::fromUtf8("Crédito para (CREDITO_PARA)")};
    for (int i = 0; i < kLongos.size(); ++i) {
        auto* t = new QPlainTextEdit(ficha);
        t->setObjectName(QStringLiteral("txt") + kLongos[i]);
        t->setMaximumHeight(70);
        // Two boxes per line, each label above its box: i = 3 gives (3 / 2) * 2 = 2, so the label
        // sits in grid row 2 and the box in row 3, both in column 1.
        g->addWidget(new QLabel(rotulos[i], ficha), (i / 2) * 2, i % 2);
        g->addWidget(t, (i / 2) * 2 + 1, i % 2);
        connect(t, &QPlainTextEdit::textChanged, this, [this, i, t] {
            if (m_carregando || m_linhaDosTextos < 0) return;
            const int coluna = m_modelo->Campos().indexOf(kLongos[i]);
            // setData() would otherwise reach the dataChanged handler as well; the flag silences
            // it, and the edit is recorded here under the column name.
            m_carregando = true;
            m_modelo->setData(m_modelo->index(m_linhaDosTextos, coluna), t->toPlainText());
            m_carregando = false;
            m_pendentes[m_linhaDosTextos][kLongos[i]] = t->toPlainText();
        });
        textos << t;
    }
    caixa->addWidget(ficha);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Gravar"), QString::fromUtf8("Grava a alteração da linha"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { Sair(); }, fnSair)
        ->setObjectName(QStringLiteral("btSair"));
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
    // Needed for an empty table, where no current row is set: the boxes are then cleared and
    // disabled.
    MostrarTextos();
}

void Tfrmibs::AbrirLink(const QModelIndex& i) {
    if (!i.isValid() || m_modelo->Campos().value(i.column()) != QLatin1String("LINK")) return;
    const QString link = m_modelo->Valor(i.row(), i.column()).toString().trimmed();
    if (link.isEmpty()) return;
    // Only web addresses reach the browser; the table is the shop's to edit.
    if (!EnderecoDeNavegador(link)) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("O link da classificação não é um endereço da web: %1").arg(link));
        return;
    }
    AbrirNoNavegador(link);
}

// Points the boxes at the current row, or at -1 when there is none. The row is set before the
// texts are filled, and m_carregando keeps setPlainText() from marking the row as changed merely
// because it was shown.
void Tfrmibs::MostrarTextos() {
    const QModelIndex i = grade->currentIndex();
    m_linhaDosTextos = i.isValid() ? i.row() : -1;
    m_carregando = true;
    for (int t = 0; t < kLongos.size(); ++t) {
        const int coluna = m_modelo->Campos().indexOf(kLongos[t]);
        textos[t]->setPlainText(m_linhaDosTextos >= 0 ? m_modelo->Valor(m_linhaDosTextos, coluna).toString() : QString());
        textos[t]->setEnabled(m_linhaDosTextos >= 0);
    }
    m_carregando = false;
}

// Writes the pending columns of one row. A row with nothing pending counts as success, so callers
// need not check first. False means the write threw: the error is logged and shown, and the edits
// stay pending for another try.
bool Tfrmibs::GravarLinha(int linha) {
    const auto it = m_pendentes.constFind(linha);
    if (it == m_pendentes.constEnd()) return true;
    // The key is read from column 0, so the classification code must stay first in the query.
    const QString chave = m_modelo->Valor(linha, 0).toString().trimmed();
    try {
        GravarClassificacao(m_dados.Conexao, chave, *it);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Fiscal"), QStringLiteral("classificacao IBS/CBS nao gravada"), chave + QStringLiteral(" | ") + MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A linha %1 não foi gravada: nada dela foi alterado.").arg(chave),
                    {MensagemDaExcecao(e)});
        return false;
    }
    // Dropped only after the write succeeded; removing it earlier would lose the edits on a
    // failure and invalidate the iterator in use.
    m_pendentes.remove(linha);
    return true;
}

bool Tfrmibs::Gravar() {
    // A cell still being typed in counts as changed.
    QWidget* editor = QApplication::focusWidget();
    // Committing the open editor puts its text in the model, which fires dataChanged and fills
    // m_pendentes. It must come before GravarLinha, which would otherwise not see that text. When
    // the focus is on the grid itself there is no editor to commit.
    if (editor && editor != grade && grade->isAncestorOf(editor)) emit grade->itemDelegate()->commitData(editor);
    const QModelIndex i = grade->currentIndex();
    return !i.isValid() || GravarLinha(i.row());
}

// Confirming the exit writes the pending rows; there is no path here that discards them. Answering
// no leaves both window and edits as they were.
void Tfrmibs::Sair() {
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem Certeza de que deseja sair da tela?"))) return;
    // Only this window's own rows are written: each in a transaction of its own.
    for (int linha : m_pendentes.keys())
        if (!GravarLinha(linha)) return;
    accept();
}

void Tfrmibs::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    // QDialog would reject the dialog on Escape, skipping both the question and the pending
    // writes.
    case Qt::Key_Escape: Sair(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// With nothing pending the window closes without a question. Otherwise the event is refused and
// Sair() decides, closing through accept() once all rows are written.
void Tfrmibs::closeEvent(QCloseEvent* e) {
    if (m_pendentes.isEmpty()) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    Sair();
}
