#include "boletos/telas/FrmGerenciadorConsulta.h"

#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString Dinheiro(const Decimal& v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2);
}
QDateEdit* CampoData(QWidget* dono, const QDate& d) {
    auto* e = new QDateEdit(d, dono);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}
}  // namespace

TfrmGERENCIADORconsulta::TfrmGERENCIADORconsulta(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmGERENCIADORconsulta"));
    setWindowTitle(QStringLiteral("Boletos Emitidos"));
    setFont(FonteDoTexto(12));
    resize(1200, 660);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Boletos Emitidos"),
                                    QString::fromUtf8("Boletos gerados pelo sistema: abra o PDF, copie a linha digitável e veja o "
                                                      "retorno do registro no banco.")));
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(12, 8, 12, 8);
    filtro->addWidget(new QLabel(QString::fromUtf8("Pesquisar (sacado, CNPJ/CPF, documento, nosso número)"), this));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMaxLength(100);
    filtro->addWidget(edtPesquisa, 1);
    filtro->addWidget(new QLabel(QString::fromUtf8("Período (processamento)"), this));
    const QDate hoje = Relogio::Agora().date();
    edtDe = CampoData(this, hoje.addDays(-30));
    edtDe->setObjectName(QStringLiteral("edtDe"));
    filtro->addWidget(edtDe);
    filtro->addWidget(new QLabel(QStringLiteral("a"), this));
    edtAte = CampoData(this, hoje);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    filtro->addWidget(edtAte);
    filtro->addWidget(new QLabel(QStringLiteral("Status"), this));
    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Registrado online"), QStringLiteral("Sem status (CNAB/NFe)")});
    filtro->addWidget(cbStatus);
    caixa->addLayout(filtro);
    m_modelo = new QStandardItemModel(this);
    m_modelo->setHorizontalHeaderLabels({QString::fromUtf8("Código"), QString::fromUtf8("Emissão"), QStringLiteral("Origem"),
                                         QStringLiteral("Documento"), QStringLiteral("Sacado"), QStringLiteral("CNPJ/CPF"),
                                         QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Status"),
                                         QString::fromUtf8("Nosso Número"), QString::fromUtf8("Linha Digitável"),
                                         QStringLiteral("Arquivo PDF")});
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(m_modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    caixa->addWidget(grade, 1);
    auto* rotulo = new QLabel(QStringLiteral("Retorno do banco (registro online) do boleto selecionado"), this);
    rotulo->setContentsMargins(12, 4, 12, 0);
    caixa->addWidget(rotulo);
    memRetorno = new QPlainTextEdit(this);
    memRetorno->setObjectName(QStringLiteral("memRetorno"));
    memRetorno->setReadOnly(true);
    memRetorno->setFixedHeight(90);
    caixa->addWidget(memRetorno);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Atualizar"), QStringLiteral("Lê de novo a lista"), [this] { Atualizar(); }, fnAtualizar);
    btnPdf = CriarBotaoDaFuncao(rodape, QStringLiteral("Abrir PDF"), QStringLiteral("Abre o PDF do boleto selecionado"),
                                [this] { AbrirPdf(); }, fnImprimir);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnLinha = CriarBotaoDaFuncao(rodape, QStringLiteral("Copiar Linha"), QString::fromUtf8("Copia a linha digitável do boleto selecionado"),
                                  [this] { CopiarLinha(); }, fnNeutro);
    btnLinha->setObjectName(QStringLiteral("btnLinha"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != t.toUpper()) return edtPesquisa->setText(t.toUpper());
        Atualizar();
    });
    connect(edtDe, &QDateEdit::dateChanged, this, [this] { Atualizar(); });
    connect(edtAte, &QDateEdit::dateChanged, this, [this] { Atualizar(); });
    connect(cbStatus, &QComboBox::currentIndexChanged, this, [this] { Atualizar(); });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { AbrirPdf(); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Selecionou(); });
    InstalarFocoSublinhado(this);
    Selecionou();
}

void TfrmGERENCIADORconsulta::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Atualizar();
}

void TfrmGERENCIADORconsulta::Atualizar() {
    TFiltroEmitidos f;
    f.Pesquisa = edtPesquisa->text();
    f.De = edtDe->date();
    f.Ate = edtAte->date();
    f.Status = static_cast<TStatusEmitido>(cbStatus->currentIndex());
    try {
        m_linhas = ConsultarBoletosEmitidos(m_dados, f);
    } catch (const std::exception& e) {
        m_linhas.clear();
        MostrarErro(QStringLiteral("Boletos Emitidos"), MensagemDaExcecao(e));
    }
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const TBoletoNoGerenciador& b : m_linhas) {
        QList<QStandardItem*> linha;
        for (const QString& t : {QString::number(b.Codigo), Data(b.Emissao), b.Origem, b.Documento, b.Sacado, b.CnpjCpf, Data(b.Vencimento),
                                 Dinheiro(b.Valor), b.Status, b.NossoNumero, b.Linha, b.Pdf})
            linha << new QStandardItem(t);
        linha[7]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modelo->appendRow(linha);
    }
    if (!m_linhas.isEmpty()) grade->setCurrentIndex(m_modelo->index(0, 0));
    Selecionou();
}

const TBoletoNoGerenciador* TfrmGERENCIADORconsulta::Atual() const {
    const int i = grade->currentIndex().row();
    return i >= 0 && i < m_linhas.size() ? &m_linhas[i] : nullptr;
}

void TfrmGERENCIADORconsulta::Selecionou() {
    const TBoletoNoGerenciador* b = Atual();
    btnPdf->setVisible(b != nullptr);
    btnLinha->setVisible(b != nullptr);
    memRetorno->setPlainText(b ? b->Retorno : QString());
}

void TfrmGERENCIADORconsulta::AbrirPdf() {
    const TBoletoNoGerenciador* b = Atual();
    if (!b) return;
    const TAberturaPdf a = ComoAbrirPdf(b->Pdf);
    try {
        switch (a.Tipo) {
        case TAberturaPdf::SemPdf: return void(Informar(QStringLiteral("Aviso"), a.Mensagem));
        case TAberturaPdf::NaoEncontrado: return void(Avisar(QStringLiteral("Aviso"), a.Mensagem));
        case TAberturaPdf::Link: return AbrirNoNavegador(a.Caminho);
        case TAberturaPdf::Arquivo:
            if (!Desktop().IniciarDestacado(Desktop().Navegador, {a.Caminho}))
                Avisar(QStringLiteral("Aviso"), QString::fromUtf8("Não foi possível abrir o PDF:\r\n") + a.Caminho);
            return;
        }
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Aviso"), MensagemDaExcecao(e));
    }
}

void TfrmGERENCIADORconsulta::CopiarLinha() {
    const TBoletoNoGerenciador* b = Atual();
    if (!b) return;
    if (b->Linha.isEmpty()) return void(Informar(QStringLiteral("Aviso"), QString::fromUtf8("Este boleto não possui linha digitável gravada.")));
    QApplication::clipboard()->setText(b->Linha);
    Informar(QStringLiteral("Aviso"), QString::fromUtf8("Linha digitável copiada para a área de transferência."));
}

void TfrmGERENCIADORconsulta::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    if (e->key() == Qt::Key_F5) return Atualizar();
    if (e->key() == Qt::Key_Escape) return reject();
    QDialog::keyPressEvent(e);
}
