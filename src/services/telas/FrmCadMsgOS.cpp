#include "services/telas/FrmCadMsgOS.h"

#include "core/dialogs/AlteracoesNaoGravadas.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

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
    dgTpl = new QListWidget(area);
    dgTpl->setObjectName(QStringLiteral("dgTpl"));
    dgTpl->setFixedHeight(110);
    col->addWidget(dgTpl);
    auto* linha = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    edtDescricao = new QLineEdit(area);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(60);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), area);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    memoTexto = new QPlainTextEdit(area);
    memoTexto->setObjectName(QStringLiteral("memoTexto"));
    memoTexto->setToolTip(QString::fromUtf8("Use *asteriscos* para negrito no WhatsApp e as variáveis do painel ao lado"));
    esquerda->addWidget(new QLabel(QString::fromUtf8("Descrição"), area));
    esquerda->addWidget(edtDescricao);
    esquerda->addWidget(chkAtivo);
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
    m_modelos = ModelosMsgOS(dados, false);
    for (const TModeloMsgOS& m : m_modelos) dgTpl->addItem(m.Evento + QStringLiteral(" - ") + m.Descricao);
    // Moving to another template saves the one left, as a register does; a
    // refused text keeps the user on it.
    connect(dgTpl, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i != m_atual && TemAlteracao() && !Gravar()) {
            const QSignalBlocker parado(dgTpl);
            dgTpl->setCurrentRow(m_atual);
            return;
        }
        Mostrar(i);
    });
    if (!m_modelos.isEmpty()) dgTpl->setCurrentRow(0);
    InstalarFocoSublinhado(this);
}

void TfrmCadMsgOS::Mostrar(int i) {
    m_atual = i;
    if (i < 0 || i >= m_modelos.size()) return;
    edtDescricao->setText(m_modelos[i].Descricao);
    memoTexto->setPlainText(m_modelos[i].Texto);
    chkAtivo->setChecked(m_modelos[i].Ativo);
}

bool TfrmCadMsgOS::Gravar() {
    if (m_atual < 0 || m_atual >= m_modelos.size()) return false;
    TModeloMsgOS m = m_modelos[m_atual];
    m.Descricao = edtDescricao->text();
    m.Texto = memoTexto->toPlainText();
    m.Ativo = chkAtivo->isChecked();
    const QString erro = GravarModeloMsgOS(m_dados, m);
    if (!erro.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), erro);
        return false;
    }
    m_modelos[m_atual] = m;
    dgTpl->item(m_atual)->setText(m.Evento + QStringLiteral(" - ") + m.Descricao.trimmed());
    return true;
}

void TfrmCadMsgOS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        GravarEAvisar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadMsgOS::GravarEAvisar() {
    if (Gravar()) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Mensagens gravadas!"));
}

bool TfrmCadMsgOS::TemAlteracao() const {
    if (m_atual < 0 || m_atual >= m_modelos.size()) return false;
    const TModeloMsgOS& m = m_modelos[m_atual];
    return edtDescricao->text() != m.Descricao || memoTexto->toPlainText() != m.Texto || chkAtivo->isChecked() != m.Ativo;
}

void TfrmCadMsgOS::reject() {
    if (TemAlteracao()) {
        const TSaidaComAlteracoes r = PerguntarAlteracoesNaoGravadas();
        if (r == TSaidaComAlteracoes::Continuar) return;
        if (r == TSaidaComAlteracoes::Gravar && !Gravar()) return;
    }
    QDialog::reject();
}
