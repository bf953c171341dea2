#include "checkout/telas/FrmImportarNFe.h"

#include "checkout/ImportacaoNFe.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ImportacaoNFe;

namespace {
const QString kNFe = QStringLiteral("NFe");
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
void EmBreve(const QString& origem) { Informar(origem, QString::fromUtf8("Disponível em breve")); }
}  // namespace

TfrmImportarNFe::TfrmImportarNFe(TDados& dados, TNotaNFe& nota, QWidget* dono) : QDialog(dono), m_dados(dados), m_nota(nota) {
    LogPasso(kNFe, QStringLiteral("importar para a NF-e"), QStringLiteral("montando a tela"));
    setObjectName(QStringLiteral("frmImportarNFe"));
    setWindowTitle(QStringLiteral("Importar para a NF-e"));
    setFont(FonteDoTexto(12));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(CriarCabecalho(this, QStringLiteral("Importar para a NF-e"), QStringLiteral("De onde importar")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 8);
    corpo->addWidget(RotuloDeLista(this, QString::fromUtf8("Número do documento"), nullptr, true));
    edNumero = Nomeado(new QLineEdit(this), "edNumero");
    edNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edNumero));
    corpo->addWidget(edNumero);
    corpo->addWidget(RotuloDeLista(this, QString::fromUtf8("Em branco, Orçamento, Venda e Ordem de serviço abrem a lista.")));
    l->addLayout(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btOrcamento = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Orçamento"), QString::fromUtf8("Importa um orçamento fechado"),
                                     [this] { ImportarOrcamento(); }, fnNeutro);
    btVenda = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Venda"), QString::fromUtf8("Importa vendas fechadas"),
                                 [this] { ImportarVenda(); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F4 · Dev. venda"), QString::fromUtf8("Devolução de venda"),
                       [] { EmBreve(QString::fromUtf8("Devolução de venda")); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Dev. compra"), QString::fromUtf8("Devolução de compra"),
                       [] { EmBreve(QString::fromUtf8("Devolução de compra")); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F6 · Ordem de serviço"), QString::fromUtf8("Ordem de serviço"),
                       [] { EmBreve(QString::fromUtf8("Ordem de serviço")); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F7 · Pedido web"), QString::fromUtf8("Pedido web"),
                       [] { EmBreve(QString::fromUtf8("Pedido web")); }, fnNeutro);
    btNFCe = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F8 · NFC-e"), QString::fromUtf8("Complementa uma NFC-e transmitida"),
                                [this] { ImportarNFCe(); }, fnNeutro);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha sem importar"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    resize(1000, 260);
    LogPasso(kNFe, QStringLiteral("importar para a NF-e"), QStringLiteral("tela aberta"));
}

// One button's run: disabled while it runs, the import's failure told.
void TfrmImportarNFe::Rodar(TBotaoBS* b, const std::function<void()>& acao) {
    if (!b->isEnabled()) return;
    b->setEnabled(false);
    try {
        acao();
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("importar para a NF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    b->setEnabled(true);
}

namespace {
bool Aplicar(TDados& d, TNotaNFe& nota, const std::optional<TOrigemNFe>& o, const QString& naoAchou) {
    if (!o) {
        Informar(QStringLiteral("Nada encontrado"), naoAchou);
        return false;
    }
    Importar(d, nota, *o);
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Importação realizada com sucesso!"));
    return true;
}
}  // namespace

void TfrmImportarNFe::ImportarOrcamento() {
    Rodar(btOrcamento, [this] {
        const QString numero = edNumero->text().trimmed();
        LogPasso(kNFe, QStringLiteral("importar para a NF-e"), QString::fromUtf8("orçamento ") + numero);
        // The quotes picker comes with the back office's quotes.
        if (numero.isEmpty()) return EmBreve(QString::fromUtf8("Lista de orçamentos"));
        if ((m_importou = Aplicar(m_dados, m_nota, DoOrcamento(m_dados, numero.toInt()), QString::fromUtf8("Orçamento não encontrado!"))))
            accept();
    });
}

void TfrmImportarNFe::ImportarVenda() {
    Rodar(btVenda, [this] {
        const QString numero = edNumero->text().trimmed();
        LogPasso(kNFe, QStringLiteral("importar para a NF-e"), QStringLiteral("venda ") + numero);
        QList<int> vendas;
        if (numero.isEmpty()) {
            TfrmListaPedidoImpNFe lista(m_dados, this);
            if (lista.exec() != QDialog::Accepted) return;
            vendas = lista.Marcadas();
        } else {
            vendas = {numero.toInt()};
        }
        if ((m_importou = Aplicar(m_dados, m_nota, DasVendas(m_dados, vendas), QString::fromUtf8("Venda não está Fechada ou não existe!"))))
            accept();
    });
}

void TfrmImportarNFe::ImportarNFCe() {
    Rodar(btNFCe, [this] {
        const QString numero = edNumero->text().trimmed();
        LogPasso(kNFe, QStringLiteral("importar para a NF-e"), QStringLiteral("NFC-e ") + numero);
        if (numero.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite o número da NFC-e.")));
        QString serie;
        if (!PedirTexto(QStringLiteral("Serie NFCe"), {}, QStringLiteral("Digite a Serie da NFCe."), serie, 10)) return;
        if (const QString r = ConferirSerieNFCe(serie.trimmed()); !r.isEmpty()) return void(Avisar(QStringLiteral("Falta preencher"), r));
        if ((m_importou = Aplicar(m_dados, m_nota, DaNFCe(m_dados, numero.toInt(), serie.trimmed()),
                                  QString::fromUtf8("NFCe não está Transmitida ou não existe!"))))
            accept();
    });
}

void TfrmImportarNFe::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return ImportarOrcamento();
    case Qt::Key_F3: return ImportarVenda();
    case Qt::Key_F4: return EmBreve(QString::fromUtf8("Devolução de venda"));
    case Qt::Key_F5: return EmBreve(QString::fromUtf8("Devolução de compra"));
    case Qt::Key_F6: return EmBreve(QString::fromUtf8("Ordem de serviço"));
    case Qt::Key_F7: return EmBreve(QString::fromUtf8("Pedido web"));
    case Qt::Key_F8: return ImportarNFCe();
    default: QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- sales picker
TfrmListaPedidoImpNFe::TfrmListaPedidoImpNFe(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmListaPedidoImpNFe"));
    setWindowTitle(QStringLiteral("Importar vendas para a NF-e"));
    setFont(FonteDoTexto(12));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(CriarCabecalho(this, QStringLiteral("Importar vendas para a NF-e"), QString::fromUtf8("Marque as vendas com um duplo clique.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 8, 16, 8);
    auto* filtros = new QHBoxLayout;
    const QDate hoje = Relogio::Agora().date();
    edBusca = Nomeado(new QLineEdit(this), "edBusca");
    edBusca->setPlaceholderText(QString::fromUtf8("Localizar por Número"));
    edInicio = Nomeado(new QDateEdit(QDate(hoje.year(), hoje.month(), 1), this), "edInicio");
    edFim = Nomeado(new QDateEdit(hoje, this), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) PrepararData(d);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(this, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    auto* btFiltrar = CriarBotao(this, QStringLiteral("Filtrar"), QStringLiteral("Lista as vendas do período"), [this] { Filtrar(); },
                                 tmContorno, ebPrimario);
    btFiltrar->setFixedSize(100, 32);
    filtros->addWidget(btFiltrar);
    corpo->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir({QStringLiteral("CODIGO"), QStringLiteral("X"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CLIENTE"),
                       QStringLiteral("CAIXA"), QStringLiteral("VENDEDOR"), QStringLiteral("TOTAL")},
                      {}, {});
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grade"));
    PrepararGradeDeLista(grade, m_modelo,
                         {QString::fromUtf8("Número"), QStringLiteral("X"), QStringLiteral("Data"), QStringLiteral("Clientes"),
                          QStringLiteral("Caixa"), QStringLiteral("Vendedor"), QStringLiteral("Total")},
                         {80, 30, 100, 0, 140, 140, 100});
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Marcar(i.row()); });
    corpo->addWidget(grade, 1);
    lbRodape = RotuloDeLista(this, QString(), "lbRodape", true);
    corpo->addWidget(lbRodape);
    l->addLayout(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Importar"), QStringLiteral("Importa as vendas marcadas"), [this] { ImportarF3(); },
                       fnProcessar);
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Fecha sem importar"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    resize(1100, 640);
    Filtrar();
}

void TfrmListaPedidoImpNFe::Filtrar() {
    TFiltroVendas f;
    f.empresa = m_dados.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.busca = edBusca->text();
    try {
        TTransacao tr(m_dados.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(m_dados.Conexao, &tr);
        AbrirVendasFechadas(q, f);
        m_modelo->Carregar(q);
        q.Fechar();
        tr.Commit();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    Contar();
}

void TfrmListaPedidoImpNFe::Marcar(int linha) {
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    const QModelIndex i = m_modelo->index(linha, 1);
    m_modelo->setData(i, m_modelo->Valor(linha, 1).toString() == QLatin1String("X") ? QString() : QStringLiteral("X"));
    Contar();
}

QList<int> TfrmListaPedidoImpNFe::Marcadas() const {
    QList<int> r;
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 1).toString() == QLatin1String("X")) r << m_modelo->Valor(l, 0).toInt();
    std::sort(r.begin(), r.end());
    return r;
}

void TfrmListaPedidoImpNFe::Contar() {
    Decimal total;
    int marcadas = 0;
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 1).toString() == QLatin1String("X")) {
            ++marcadas;
            total += m_modelo->Valor(l, 6).value<Decimal>();
        }
    lbRodape->setText(QString::fromUtf8("%1 venda(s)  ·  %2 marcada(s)    R$ %3")
                          .arg(m_modelo->rowCount())
                          .arg(marcadas)
                          .arg(kBr.toString(total.ParaDouble(), 'f', 2)));
}

void TfrmListaPedidoImpNFe::ImportarF3() {
    if (Marcadas().isEmpty()) return void(Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Nenhuma Venda Selecionada!")));
    accept();
}

void TfrmListaPedidoImpNFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) return ImportarF3();
    if (e->key() == Qt::Key_F4) return reject();
    if (e->key() == Qt::Key_F5) return Filtrar();
    QDialog::keyPressEvent(e);
}

void RegistrarImportacaoNFe() {
    DefinirImportacaoNFe([](TDados& dados, TNotaNFe& nota, QWidget* dono) {
        TfrmImportarNFe janela(dados, nota, dono);
        janela.exec();
        return janela.Importou();
    });
}
