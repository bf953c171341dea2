#include "catalog/telas/FrmSeriesProduto.h"

#include "catalog/SerieProduto.h"
#include "catalog/telas/BarraDaTela.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {
const QString kProdutos = QStringLiteral("Produtos");
const QString kVerde = QStringLiteral("color: rgb(25, 135, 84); background: transparent;");
const QString kVermelho = QStringLiteral("color: rgb(220, 53, 69); background: transparent;");
const QString kCinza = QStringLiteral("color: rgb(108, 117, 125); background: transparent;");

// "#,##0.###" with the shop's separators.
QString Quantidade(const Decimal& v) {
    QString t = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 3);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}
}  // namespace

void TfrmSeriesProduto::Abrir(TDados& dados, int aProduto, int aFkCompra, int aEsperadas, QWidget* dono) {
    LogPasso(kProdutos, QStringLiteral("series do produto"), QStringLiteral("produto %1 compra %2").arg(aProduto).arg(aFkCompra));
    std::unique_ptr<TfrmSeriesProduto> janela;
    try {
        janela = std::make_unique<TfrmSeriesProduto>(dados, aProduto, aFkCompra, aEsperadas, dono);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("series do produto nao abriu"), MensagemDaExcecao(e));
        throw;
    }
    janela->exec();
}

TfrmSeriesProduto::TfrmSeriesProduto(TDados& dados, int aProduto, int aFkCompra, int aEsperadas, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_produto(aProduto), m_compra(aFkCompra), m_esperadas(aEsperadas) {
    setObjectName(QStringLiteral("frmSeriesProduto"));
    setWindowTitle(QStringLiteral("Séries do produto"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(720, 560);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    m_cabecalho = CriarCabecalho(this, QStringLiteral("Séries do produto"),
                                 QStringLiteral("Os números de série cadastrados e a venda que levou cada um."));
    caixa->addWidget(m_cabecalho);

    auto* area = new QWidget(this);
    auto* coluna = new QVBoxLayout(area);
    coluna->setContentsMargins(18, 14, 18, 14);
    auto* cartao = new TPainelBS(area);
    cartao->SetCorFundo(clBranco);
    auto* lc = new QVBoxLayout(cartao);
    lc->setContentsMargins(14, 10, 14, 10);
    auto* legenda = new QLabel(QStringLiteral("Bipe ou digite a série que entrou (Enter cadastra e espera a próxima)"), cartao);
    legenda->setFont(FonteDoTexto(11, true));
    legenda->setStyleSheet(kCinza);
    lc->addWidget(legenda);
    edtNova = new QLineEdit(cartao);
    edtNova->setObjectName(QStringLiteral("edtNova"));
    edtNova->setMaxLength(TSerieProduto::kTamanhoMaximo);
    edtNova->setFont(FonteDoTexto(13));
    edtNova->installEventFilter(this);
    // Typed in upper case, as the register keeps it.
    connect(edtNova, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtNova->cursorPosition();
        if (t != t.toUpper()) edtNova->setText(t.toUpper());
        edtNova->setCursorPosition(pos);
        lblRetorno->clear();
    });
    lc->addWidget(edtNova);
    lblRetorno = new QLabel(cartao);
    lblRetorno->setObjectName(QStringLiteral("lblRetorno"));
    lblRetorno->setFont(FonteDoTexto(12, true));
    lc->addWidget(lblRetorno);
    lblContagem = new QLabel(cartao);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblContagem->setFont(FonteDoTexto(11));
    lc->addWidget(lblContagem);
    coluna->addWidget(cartao);

    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QStringLiteral("Nenhuma série cadastrada: bipe a primeira no campo acima"));
    grade->setModel(m_modelo);
    coluna->addWidget(grade, 1);
    caixa->addWidget(area, 1);

    auto* barra = BarraDaTela(this);
    CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Excluir"), QStringLiteral("Exclui a série da linha, se nunca foi vendida"),
                       [this] { Excluir(); }, fnExcluir)
        ->setObjectName(QStringLiteral("btnExcluir"));
    CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Liberar para venda"),
                       QStringLiteral("Devolve à venda a série que voltou como avaria ou garantia"), [this] { Liberar(); },
                       fnProcessar)
        ->setObjectName(QStringLiteral("btnLiberar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    caixa->addWidget(barra);

    const TSerieProduto::TContagemSeries c = TSerieProduto::ContarSeries(m_dados, m_produto, m_compra);
    m_cabecalho->SetSubtitulo(QStringLiteral("%1 · %2").arg(m_produto).arg(c.Descricao));
    Carregar();
    edtNova->setFocus();
}

void TfrmSeriesProduto::Carregar(int posicionarEm) {
    auto q = TSerieProduto::ListaDeSeries(m_dados, m_produto);
    m_modelo->Carregar(*q);
    const struct {
        const char* campo;
        const char* titulo;
        int largura;
    } colunas[] = {{"NUMERO_SERIE", "SÉRIE", 230}, {"SITUACAO", "SITUAÇÃO", 150}, {"VENDA", "VENDA", 80},
                   {"DATA_ENTRADA", "ENTRADA", 95}, {"DATA_BAIXA", "SAÍDA", 95}};
    for (const auto& c : colunas)
        if (TColunaBS* col = grade->ColunaDoCampo(QLatin1String(c.campo))) {
            col->SetTitulo(QString::fromUtf8(c.titulo));
            col->SetLargura(c.largura);
        }
    if (TColunaBS* col = grade->ColunaDoCampo(QStringLiteral("CODIGO"))) col->SetVisivel(false);
    int linha = m_modelo->rowCount() > 0 ? 0 : -1;
    for (int i = 0; i < m_modelo->rowCount() && posicionarEm > 0; ++i)
        if (m_modelo->Valor(i, 0).toInt() == posicionarEm) linha = i;
    if (linha >= 0) grade->setCurrentIndex(m_modelo->index(linha, 1));
    Contar();
}

void TfrmSeriesProduto::Contar() {
    const TSerieProduto::TContagemSeries c = TSerieProduto::ContarSeries(m_dados, m_produto, m_compra);
    QString texto = QStringLiteral("%1 disponível(is) · estoque %2").arg(c.Disponiveis).arg(Quantidade(c.Estoque));
    if (m_compra > 0) texto += QStringLiteral(" · desta compra: %1 de %2").arg(c.DaCompra).arg(m_esperadas);
    lblContagem->setText(texto);
    // Fewer available serials than whole units in stock: some were never scanned.
    const bool faltam = Decimal::DeInteiro(c.Disponiveis) < c.Estoque.Truncado(0);
    lblContagem->setStyleSheet(faltam ? kVermelho : kCinza);
}

void TfrmSeriesProduto::Retorno(const QString& texto, bool erro) {
    lblRetorno->setText(texto);
    lblRetorno->setStyleSheet(erro ? kVermelho : kVerde);
}

int TfrmSeriesProduto::CodigoSelecionado(QString* numero) const {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return 0;
    if (numero) *numero = m_modelo->Valor(i.row(), 1).toString().trimmed();
    return m_modelo->Valor(i.row(), 0).toInt();
}

void TfrmSeriesProduto::Cadastrar() {
    const QString numero = TSerieProduto::NormalizarSerie(edtNova->text());
    try {
        const int codigo = TSerieProduto::CadastrarSerie(m_dados, m_produto, edtNova->text(), m_compra);
        edtNova->clear();
        Retorno(QStringLiteral("Série %1 cadastrada.").arg(numero), false);
        Carregar(codigo);
    } catch (const std::exception& e) {
        Retorno(MensagemDaExcecao(e), true);
        edtNova->selectAll();
    }
    edtNova->setFocus();
}

void TfrmSeriesProduto::Excluir() {
    QString numero;
    const int codigo = CodigoSelecionado(&numero);
    if (codigo <= 0) return;
    if (!Confirmar(QStringLiteral("Excluir série"), QStringLiteral("Excluir a série %1 deste produto?").arg(numero), {},
                   QStringLiteral("Só sai a série que nunca foi vendida."), QStringLiteral("Excluir"), QStringLiteral("Não"),
                   true))
        return;
    try {
        TSerieProduto::ExcluirSerie(m_dados, codigo);
        Retorno(QStringLiteral("Série %1 excluída.").arg(numero), false);
    } catch (const std::exception& e) {
        Retorno(MensagemDaExcecao(e), true);
    }
    Carregar();
}

void TfrmSeriesProduto::Liberar() {
    QString numero;
    const int codigo = CodigoSelecionado(&numero);
    if (codigo <= 0) return;
    try {
        TSerieProduto::LiberarSerieDaGarantia(m_dados, codigo);
        Retorno(QStringLiteral("Série %1 liberada para venda.").arg(numero), false);
    } catch (const std::exception& e) {
        Retorno(MensagemDaExcecao(e), true);
    }
    Carregar(codigo);
}

bool TfrmSeriesProduto::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == edtNova && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Cadastrar();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

void TfrmSeriesProduto::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3:
        Excluir();
        return;
    case Qt::Key_F4:
        Liberar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter never reaches a control as a character, nor closes the window.
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
