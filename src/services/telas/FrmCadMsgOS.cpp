#include "services/telas/FrmCadMsgOS.h"

#include "core/dialogs/AlteracoesNaoGravadas.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "services/telas/GradeEditavel.h"
#include "ui/grid/EncerrarEdicao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

// The text is edited in the memo under the grid.
const TColunasEditaveis& ColunasModelos() {
    static const TColunasEditaveis c{{"CODIGO", QString::fromUtf8("Cód."), true},
                                     {"EVENTO", QStringLiteral("Evento")},
                                     {"DESCRICAO", QString::fromUtf8("Descrição")},
                                     {"TEXTO", QStringLiteral("Texto"), true},
                                     {"ATIVO", QStringLiteral("Ativo"), false, std::nullopt, TextoDoAtivoMsgOS}};
    return c;
}
}  // namespace

TfrmCadMsgOS::TfrmCadMsgOS(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadMsgOS"));
    setWindowTitle(QStringLiteral("Mensagens de O.S. (WhatsApp)"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(980, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Mensagens de O.S. (WhatsApp)"),
                                    QString::fromUtf8("O texto que o cliente recebe pelo WhatsApp em cada etapa da ordem de "
                                                      "serviço.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    m_modelos = ModeloEditavel(this, ColunasModelos());
    dgTpl = GradeEditavel("dgTpl", m_modelos, ColunasModelos(), QStringLiteral("Nenhuma mensagem"), area);
    dgTpl->setFixedHeight(150);
    col->addWidget(dgTpl);
    auto* linha = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    memoTexto = new QPlainTextEdit(area);
    memoTexto->setObjectName(QStringLiteral("memoTexto"));
    memoTexto->setToolTip(QString::fromUtf8("Use *asteriscos* para negrito no WhatsApp e as variáveis do painel ao lado"));
    esquerda->addWidget(new QLabel(QStringLiteral("Texto da mensagem selecionada"), area));
    esquerda->addWidget(memoTexto, 1);
    linha->addLayout(esquerda, 2);
    auto* variaveis = new QLabel(QString::fromUtf8("Variáveis disponíveis\n\n{CLIENTE} - nome do cliente da OS\n{OS} - número da OS\n"
                                                   "{TOTAL} - valor total (ex.: 150,00)\n{EMPRESA} - fantasia/razão da empresa\n"
                                                   "{OBJETO} - equipamento (descr. marca modelo)\n{PREVISAO} - previsão de entrega\n"
                                                   "{VALIDADE} - validade do orçamento\n\nDesmarcar o Ativo desliga a oferta "
                                                   "automática daquele momento."),
                                 area);
    variaveis->setWordWrap(true);
    variaveis->setAlignment(Qt::AlignTop);
    linha->addWidget(variaveis, 1);
    col->addLayout(linha, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Gravar"), QStringLiteral("Grava o modelo"), [this] { GravarEAvisar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);

    m_enchendo = true;
    auto q = ListarModelosMsgOS(dados);
    EncherGrade(m_modelos, dgTpl, q.get(), ColunasModelos(), 0);
    m_enchendo = false;
    Mostrar(dgTpl->currentIndex().row());
    connect(m_modelos, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (!m_enchendo) CelulaDigitada(i);
    });
    connect(dgTpl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (!m_enchendo) LinhaTrocada(atual.row());
    });
    // The memo is the current row's text.
    connect(memoTexto, &QPlainTextEdit::textChanged, this, [this] {
        if (m_enchendo) return;
        if (QStandardItem* i = TLinhaDigitada{m_modelos, m_linha, {}}.Celula(QStringLiteral("TEXTO"))) {
            m_enchendo = true;
            i->setText(memoTexto->toPlainText());
            m_enchendo = false;
        }
    });
    InstalarFocoSublinhado(this);
}

void TfrmCadMsgOS::Mostrar(int linha) {
    m_linha = linha;
    m_enchendo = true;
    memoTexto->setPlainText(TLinhaDigitada{m_modelos, linha, {}}.Texto(QStringLiteral("TEXTO")));
    m_enchendo = false;
    m_lido = DaLinha(linha);
}

// Moving to another template saves the one left, as a register does; a
// refused save keeps the user on it.
void TfrmCadMsgOS::LinhaTrocada(int nova) {
    if (nova == m_linha) return;
    if (TemAlteracao() && !Gravar()) {
        // After the view has finished moving (a click selects the row it hit).
        QTimer::singleShot(0, this, [this] {
            m_enchendo = true;
            dgTpl->setCurrentIndex(m_modelos->index(m_linha, dgTpl->currentIndex().column()));
            m_enchendo = false;
        });
        return;
    }
    Mostrar(nova);
}

// "Ativo" takes its letter as the cell is left; the other cells wait for the
// row to be saved.
void TfrmCadMsgOS::CelulaDigitada(QStandardItem* i) {
    if (CampoDaColuna(m_modelos, i->column()) != QLatin1String("ATIVO")) return;
    QString erro;
    const QString letra = AtivoDigitadoMsgOS(i->text(), erro);
    m_enchendo = true;
    if (erro.isEmpty()) i->setData(letra, RoleValorDaCelula);
    i->setText(TextoDoAtivoMsgOS(i->data(RoleValorDaCelula).toString()));
    m_enchendo = false;
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
}

TModeloMsgOS TfrmCadMsgOS::DaLinha(int linha) const {
    TModeloMsgOS m;
    if (linha < 0 || linha >= m_modelos->rowCount()) {
        m.Codigo = 0;
        return m;
    }
    const TLinhaDigitada l{m_modelos, linha, {}};
    m.Codigo = CodigoNaLinha(m_modelos, linha);
    m.Evento = l.Texto(QStringLiteral("EVENTO"));
    m.Descricao = l.Texto(QStringLiteral("DESCRICAO"));
    m.Texto = l.Texto(QStringLiteral("TEXTO"));
    m.Ativo = l.Celula(QStringLiteral("ATIVO"))->data(RoleValorDaCelula).toString();
    return m;
}

bool TfrmCadMsgOS::Gravar() {
    TModeloMsgOS m = DaLinha(m_linha);
    if (m.Codigo <= 0) return false;
    const QString erro = GravarModeloMsgOS(m_dados, m);
    if (!erro.isEmpty()) {
        Avisar(kAtencao, erro);
        return false;
    }
    // The row shows what was stored.
    const TLinhaDigitada l{m_modelos, m_linha, {}};
    m_enchendo = true;
    l.Celula(QStringLiteral("EVENTO"))->setText(m.Evento);
    l.Celula(QStringLiteral("DESCRICAO"))->setText(m.Descricao);
    m_enchendo = false;
    m_lido = m;
    return true;
}

bool TfrmCadMsgOS::TemAlteracao() const {
    const TModeloMsgOS m = DaLinha(m_linha);
    return m.Codigo > 0 && (m.Evento != m_lido.Evento || m.Descricao != m_lido.Descricao || m.Texto != m_lido.Texto ||
                            m.Ativo != m_lido.Ativo);
}

void TfrmCadMsgOS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        GravarEAvisar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadMsgOS::GravarEAvisar() {
    // A cell still being typed in belongs to the row saved.
    EncerrarEdicaoDaGrade(dgTpl);
    if (Gravar()) Avisar(kAtencao, QStringLiteral("Mensagens gravadas!"));
}

void TfrmCadMsgOS::reject() {
    if (TemAlteracao()) {
        const TSaidaComAlteracoes r = PerguntarAlteracoesNaoGravadas();
        if (r == TSaidaComAlteracoes::Continuar) return;
        if (r == TSaidaComAlteracoes::Gravar && !Gravar()) return;
    }
    QDialog::reject();
}

void TfrmCadMsgOS::EsticarColunas() { AjustarColunasElasticas(dgTpl, QStringLiteral("DESCRICAO=2;TEXTO=3")); }

void TfrmCadMsgOS::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The layout gives the grid its new size after this event.
    QTimer::singleShot(0, this, [this] { EsticarColunas(); });
}
