#include "sales/telas/FrmCadDevolucao.h"

#include "core/data/Dados.h"
#include "core/data/ModuloBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "registers/Moeda.h"
#include "sales/telas/FrmIdentificaCliente.h"
#include "sales/telas/FrmTrocaPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EditorDevolucaoVenda;

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

template <typename F>
bool Tentar(F&& f) {
    try {
        f();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), MensagemDaExcecao(e));
    }
    return false;
}

void Mostrar(const TAviso& a) {
    if (a.Tipo == TAviso::Informacao) Informar(a.Titulo, a.Texto);
    else if (a) Avisar(a.Titulo, a.Texto);
}

QString Qtd(const Decimal& v) { return QString(v.ComEscala(3).ParaTexto()).replace(QLatin1Char('.'), QLatin1Char(',')); }
}  // namespace

TfrmCadDevolucao::TfrmCadDevolucao(TDados& dados, TModo modo, int codigo, QWidget* dono)
    : QDialog(dono), d(dados), m_modo(modo), m_codigo(codigo), m_editor(dados) {
    setObjectName(QStringLiteral("frmCadDevolucao"));
    setWindowTitle(QString::fromUtf8("Devolução de Venda"));
    resize(1180, 680);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Devolução de Venda"),
                                QString::fromUtf8("Importe a venda, informe o que volta em cada item e escolha o destino do dinheiro.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 6, 24, 6);
    auto* cab = new QGridLayout;
    edtVenda = new QLineEdit(this);
    edtVenda->setObjectName(QStringLiteral("edtVendaDevolucao"));
    edtVenda->setMaxLength(10);
    btnImportar = new QPushButton(QStringLiteral("Importar"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportarVenda"));
    btnPesqProduto = new QPushButton(QStringLiteral("Pesq. Produto"), this);
    btnPesqProduto->setObjectName(QStringLiteral("btnPesqProduto"));
    btnPesqProduto->setToolTip(QString::fromUtf8("Acha a venda pelo produto que o cliente trouxe"));
    lbCliente = new QLabel(this);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    lbVendedor = new QLabel(this);
    lbConsumidor = new QLabel(QString::fromUtf8("CONSUMIDOR NÃO IDENTIFICADO (F8)"), this);
    lbConsumidor->setObjectName(QStringLiteral("lbConsumidor"));
    lbConsumidor->setStyleSheet(QStringLiteral("color: #b02a37; font-weight: bold;"));
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipoDevolucao"));
    cbTipo->addItem(QString());
    cbTipo->addItems(TiposDeDevolucao());
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(QStringLiteral("edtObsDevolucao"));
    edtObs->setMaxLength(50);
    connect(edtObs, &QLineEdit::textEdited, edtObs, [this](const QString& t) {
        const int p = edtObs->cursorPosition();
        edtObs->setText(t.toUpper());
        edtObs->setCursorPosition(p);
    });
    cpData = new TCampoData(this);
    cpData->setMinimumSize(150, 42);
    cab->addWidget(new QLabel(QString::fromUtf8("Venda nº"), this), 0, 0);
    EnvolverEmCaixa(edtVenda)->setMinimumWidth(130);
    cab->addWidget(edtVenda->parentWidget(), 0, 1);
    auto* botoesVenda = new QHBoxLayout;
    botoesVenda->addWidget(btnImportar);
    botoesVenda->addWidget(btnPesqProduto);
    cab->addLayout(botoesVenda, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 3);
    cab->addWidget(lbCliente, 0, 4);
    cab->addWidget(lbConsumidor, 0, 5);
    cab->addWidget(new QLabel(QString::fromUtf8("Tipo de Devolução"), this), 1, 0);
    cab->addWidget(cbTipo, 1, 1, 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 1, 3);
    cab->addWidget(lbVendedor, 1, 4);
    cab->addWidget(new QLabel(QString::fromUtf8("Observação"), this), 2, 0);
    cab->addWidget(EnvolverEmCaixa(edtObs), 2, 1, 1, 4);
    cab->addWidget(new QLabel(QStringLiteral("Data"), this), 2, 5);
    cab->addWidget(cpData, 2, 6);
    cab->setColumnStretch(4, 1);
    corpo->addLayout(cab);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdItensDevolucao"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QString::fromUtf8("Importe a venda para trazer os itens"));
    grade->setModel(m_modelo);
    corpo->addWidget(grade, 1);
    // The current line's returned quantity and stock destination.
    auto* item = new QHBoxLayout;
    item->addWidget(new QLabel(QStringLiteral("Qtd.Devolvida"), this));
    edtQtd = new QLineEdit(this);
    edtQtd->setObjectName(QStringLiteral("edtQtdDevolvida"));
    edtQtd->setMaxLength(14);
    // The box lays its edit out itself: the width is asked of the box.
    EnvolverEmCaixa(edtQtd)->setMinimumWidth(130);
    item->addWidget(edtQtd->parentWidget());
    item->addWidget(new QLabel(QStringLiteral("Retorno Estoque"), this));
    cbRetorno = new QComboBox(this);
    cbRetorno->setObjectName(QStringLiteral("cbRetorno"));
    cbRetorno->addItems({QStringLiteral("REVENDA"), QStringLiteral("AVARIADO"), QStringLiteral("GARANTIA")});
    item->addWidget(cbRetorno);
    btnGravarItem = new QPushButton(QStringLiteral("Gravar Item"), this);
    btnGravarItem->setObjectName(QStringLiteral("btnGravarItem"));
    item->addWidget(btnGravarItem);
    item->addWidget(new QLabel(QStringLiteral("Clique nas teclas CTRL + Delete para excluir ITEM"), this), 1);
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotalDevolucao"));
    lbTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    item->addWidget(new QLabel(QStringLiteral("Total"), this));
    item->addWidget(lbTotal);
    lbSituacao = new QLabel(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    lbSituacao->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    item->addSpacing(16);
    item->addWidget(lbSituacao);
    corpo->addLayout(item);
    v->addLayout(corpo, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnIdentificar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Identificar"), QStringLiteral("Vincula o cliente da devolução"),
                                        [this] { Identificar(); }, fnEditar);
    btnGravar = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QString::fromUtf8("Grava a devolução aberta"),
                                   [this] { Gravar(); }, fnGravar);
    btnFinalizar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Finalizar"), QString::fromUtf8("Finaliza a devolução"),
                                      [this] { Finalizar(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F12 · Sair"), QStringLiteral("Fecha a tela"), [this] { Sair(); }, fnSair);
    v->addWidget(barra);
    for (QPushButton* b : {btnImportar, btnPesqProduto, btnGravarItem}) b->setAutoDefault(false);
    connect(btnImportar, &QPushButton::clicked, this, &TfrmCadDevolucao::Importar);
    connect(btnPesqProduto, &QPushButton::clicked, this, &TfrmCadDevolucao::PesquisarProduto);
    connect(btnGravarItem, &QPushButton::clicked, this, &TfrmCadDevolucao::GravarItem);
    connect(edtVenda, &QLineEdit::returnPressed, this, &TfrmCadDevolucao::Importar);
    connect(edtQtd, &QLineEdit::returnPressed, this, &TfrmCadDevolucao::GravarItem);
    connect(grade, &QAbstractItemView::clicked, this, [this] { MostrarLinhaAtual(); });
    InstalarFocoSublinhado(this);

    const bool editavel = Editavel();
    for (QWidget* w : std::initializer_list<QWidget*>{edtVenda, btnImportar, btnPesqProduto, cbTipo, edtObs, cpData, edtQtd, cbRetorno, btnGravarItem,
                                                      btnIdentificar, btnGravar, btnFinalizar})
        w->setEnabled(editavel);
    Tentar([&] {
        if (m_modo == TModo::Novo && m_codigo <= 0) m_codigo = m_editor.Nova();
        Carregar();
    });
}

void TfrmCadDevolucao::Carregar() {
    m_cab = m_editor.Cabecalho(m_codigo);
    if (m_cab.Venda > 0) edtVenda->setText(QString::number(m_cab.Venda));
    lbCliente->setText(m_cab.Cliente > 0 ? m_cab.NomeCliente : QString());
    lbVendedor->setText(m_cab.NomeVendedor);
    lbConsumidor->setVisible(m_editor.ConsumidorNaoIdentificado(m_cab));
    cbTipo->setCurrentIndex(qMax(0, cbTipo->findText(m_cab.Tipo)));
    edtObs->setText(m_cab.Obs);
    cpData->SetData(m_cab.Data);
    lbSituacao->setText(TextoDaSituacao(m_cab.Situacao));
    CarregarLinhas();
}

void TfrmCadDevolucao::CarregarLinhas() {
    const int atual = qMax(0, grade->currentIndex().row());
    m_linhas = m_editor.Linhas(m_codigo);
    std::vector<QVariantList> linhas;
    for (const TLinha& l : m_linhas)
        linhas.push_back({l.Item, l.Produto, l.Descricao, QVariant::fromValue(l.Preco), QVariant::fromValue(l.QtdVendida),
                          QVariant::fromValue(l.Qtd), l.Status, QVariant::fromValue(l.Total)});
    MostrarLinhas(grade, m_modelo,
                  {{"ITEM", TTipoCampo::Inteiro, "Item", 60},
                   {"FK_PRODUTO", TTipoCampo::Inteiro, "Código", 80},
                   {"DESCRICAO", TTipoCampo::Texto, "Produto", 400},
                   {"PRECO", TTipoCampo::Decimal, "Preço", 100},
                   {"QTD_VENDIDA", TTipoCampo::Decimal, "Qtd.Vendida", 110},
                   {"QTD", TTipoCampo::Decimal, "Qtd.Devolvida", 110},
                   {"STATUS_RETORNO", TTipoCampo::Texto, "Retorno Estoque", 130},
                   {"TOTAL", TTipoCampo::Decimal, "Total Dev.", 110}},
                  std::move(linhas));
    if (!m_linhas.empty()) grade->selectRow(qMin(atual, int(m_linhas.size()) - 1));
    m_cab.Total = m_editor.Cabecalho(m_codigo).Total;
    lbTotal->setText(MoedaComMilhar(m_cab.Total));
    MostrarLinhaAtual();
}

int TfrmCadDevolucao::LinhaAtual() const {
    const int r = grade->currentIndex().row();
    return r >= 0 && r < int(m_linhas.size()) ? r : -1;
}

void TfrmCadDevolucao::MostrarLinhaAtual() {
    const int r = LinhaAtual();
    if (r < 0) {
        edtQtd->clear();
        return;
    }
    edtQtd->setText(Qtd(m_linhas[r].Qtd));
    cbRetorno->setCurrentIndex(qMax(0, cbRetorno->findText(m_linhas[r].Status)));
}

void TfrmCadDevolucao::ImportarVenda(int cCodVenda) {
    edtVenda->setText(QString::number(cCodVenda));
    Importar();
}

void TfrmCadDevolucao::PesquisarProduto() {
    if (!Editavel()) return;
    btnPesqProduto->setEnabled(false);
    Tentar([&] {
        TfrmTrocaPDV troca(d, [this](int venda) { ImportarVenda(venda); }, this);
        troca.exec();
    });
    btnPesqProduto->setEnabled(true);
}

void TfrmCadDevolucao::Importar() {
    if (!Editavel()) return;
    btnImportar->setEnabled(false);
    Tentar([&] {
        Mostrar(m_editor.ImportarVenda(m_codigo, edtVenda->text()));
    });
    Tentar([&] { Carregar(); });
    btnImportar->setEnabled(true);
    if (!m_linhas.empty()) edtQtd->setFocus();
}

void TfrmCadDevolucao::GravarItem() {
    const int r = LinhaAtual();
    if (!Editavel() || r < 0) return;
    const bool ok = Tentar([&] { m_editor.GravarLinha(m_linhas[r].Codigo, edtQtd->text(), cbRetorno->currentText()); });
    Tentar([&] { CarregarLinhas(); });
    if (!ok) {
        edtQtd->setFocus();
        return;
    }
    // Enter on a line's quantity moves on to the next line.
    if (r + 1 < int(m_linhas.size())) grade->selectRow(r + 1);
    MostrarLinhaAtual();
    edtQtd->setFocus();
    edtQtd->selectAll();
}

void TfrmCadDevolucao::ExcluirItem() {
    const int r = LinhaAtual();
    if (!Editavel() || r < 0) return;
    Tentar([&] { m_editor.ExcluirLinha(m_linhas[r].Codigo); });
    Tentar([&] { CarregarLinhas(); });
}

bool TfrmCadDevolucao::GravarPendente() {
    TAviso a;
    if (!Tentar([&] { a = m_editor.GravarCabecalho(m_codigo, cbTipo->currentText(), edtObs->text(), cpData->Data()); })) return false;
    if (a) {
        Mostrar(a);
        return false;
    }
    return true;
}

void TfrmCadDevolucao::Gravar() {
    if (!Editavel() || !btnGravar->isEnabled()) return;
    btnGravar->setEnabled(false);
    if (GravarPendente()) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Devolução salva com sucesso!"));
    Tentar([&] { Carregar(); });
    btnGravar->setEnabled(true);
}

bool TfrmCadDevolucao::IdentificarCliente() {
    if (m_codigo <= 0) return false;
    Tentar([&] { m_cab = m_editor.Cabecalho(m_codigo); });
    if (m_cab.Situacao != QLatin1String("A")) {
        Avisar(kAtencao, QString::fromUtf8("Somente devolução ABERTA pode trocar o cliente."));
        return false;
    }
    QString sugestao;
    Tentar([&] { sugestao = m_editor.CpfSugerido(m_codigo); });
    int codigo = 0;
    QString nome;
    if (!TfrmIdentificaCliente::Executar(d, sugestao, codigo, nome)) return false;
    TAviso a;
    if (!Tentar([&] { a = m_editor.VincularCliente(m_codigo, codigo); })) return false;
    Tentar([&] { Carregar(); });
    if (a) {
        Mostrar(a);
        return false;
    }
    Informar(kAtencao, QString::fromUtf8("Devolução vinculada ao cliente %1.").arg(nome));
    return true;
}

void TfrmCadDevolucao::Identificar() {
    if (!Editavel()) return;
    IdentificarCliente();
}

void TfrmCadDevolucao::Finalizar() {
    if (!Editavel() || !btnFinalizar->isEnabled()) return;
    edtObs->setFocus();
    const QString tipo = cbTipo->currentText().trimmed();
    TAviso a;
    if (!Tentar([&] { a = m_editor.ConferirFinalizacao(m_codigo, tipo); })) return;
    if (a) {
        Mostrar(a);
        return;
    }
    const TDestinoFinanceiroDevolucao destino = DestinoDoTipo(tipo);
    if (DestinoExigeCliente(destino) && m_editor.ConsumidorNaoIdentificado(m_cab)) {
        Avisar(kAtencao, QString::fromUtf8("O destino \"%1\" exige CLIENTE IDENTIFICADO. Vincule o cliente real da devolução (a venda "
                                           "original permanece no consumidor final).")
                             .arg(tipo));
        IdentificarCliente();
        if (m_editor.ConsumidorNaoIdentificado(m_cab)) return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que FINALIZAR DEVOLUÇÃO?"))) return;
    if (!GravarPendente()) return;
    TDevolucaoController controle(d);
    bool nfe = false;
    QString modelo, chave;
    if (!Tentar([&] { nfe = controle.VendaTemDocFiscal(m_cab.Venda, modelo, chave); })) return;
    if (nfe)
        nfe = Confirmar(QString::fromUtf8("Devolução Fiscal"),
                        QString::fromUtf8("Venda possui documento fiscal autorizado (%1).\nEmitir NF-e de DEVOLUÇÃO (finalidade 4) "
                                          "referenciando a chave original?")
                            .arg(modelo));
    btnFinalizar->setEnabled(false);
    TResultadoDevolucao r;
    const bool feito = Tentar([&] { r = controle.FinalizarDevolucaoVenda(m_codigo, destino, nfe); });
    if (!feito) {
        btnFinalizar->setEnabled(true);
        Tentar([&] { Carregar(); });
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Devolução finalizada com sucesso!") + r.Resumo);
    if (r.BoletosReemitir > 0) ReemitirBoletos();
    ImprimirComprovante(r);
    if (r.CodigoNFe > 0 &&
        Confirmar(QString::fromUtf8("NF-e de Devolução"),
                  QString::fromUtf8("Abrir a NF-e de devolução Nº %1 agora para conferir e TRANSMITIR?").arg(r.NumeroNFe)))
        AbrirNFe(r.CodigoNFe);
    bool pix = false;
    if (destino == TDestinoFinanceiroDevolucao::dfReembolsoCPagar) Tentar([&] { pix = m_editor.VendaPagaComPixDinamico(m_cab.Venda); });
    if (pix)
        Avisar(kAtencao, QString::fromUtf8("Esta venda foi paga com PIX dinâmico.\nVocê pode devolver o valor direto pelo PSP em "
                                           "Financeiro > PIX - Conciliação e Devolução; ao concluir, baixe o título DEV.%1 do Contas a "
                                           "Pagar.")
                             .arg(m_codigo));
    btnFinalizar->setEnabled(true);
    accept();
}

void TfrmCadDevolucao::ReemitirBoletos() {
    QString msg;
    QList<int> titulos;
    int n = -1;
    try {
        n = TDevolucaoController(d).ReemitirBoletosDaDevolucao(m_codigo, msg, &titulos);
    } catch (const std::exception& e) {
        msg = MensagemDaExcecao(e);
        n = -1;
        EscreverLinhaLog(NivelLog::Erro, QStringLiteral("Devolucao"), QStringLiteral("boleto novo da parcela abatida"),
                         QStringLiteral("devolucao %1: %2").arg(m_codigo).arg(msg));
    }
    if (n > 0)
        ImprimirBoletosNovos(n, titulos);
    else if (n < 0)
        Avisar(QString::fromUtf8("Boleto novo não registrado"),
               msg + QString::fromUtf8("\n\nA devolução está gravada, e a parcela ficou sem boleto no banco. Emita um novo pelo F7 do "
                                       "Contas a Receber."));
}

// The boletos the bank has just registered go to the customer now, when the
// operator wants; one that does not come out is still at the bank (F7 of the
// receivables prints it later).
void TfrmCadDevolucao::ImprimirBoletosNovos(int quantos, const QList<int>& titulos) {
    if (!Confirmar(QStringLiteral("Boleto novo"), QString::fromUtf8("%1 boleto(s) novo(s) registrado(s) no banco com o saldo da parcela.\n"
                                                                    "Imprimir agora para entregar ao cliente?")
                                                      .arg(quantos)))
        return;
    QString msg;
    QStringList pdfs;
    if (!ModuloBoleto().ImprimirBoletosRegistrados(titulos, QStringLiteral("Devolucao"), msg, pdfs) && !msg.isEmpty())
        Avisar(QStringLiteral("Boleto novo"), msg + QString::fromUtf8("\n\nO boleto está registrado no banco: imprima pelo F7 do Contas a "
                                                                    "Receber."));
}

void TfrmCadDevolucao::ImprimirComprovante(const TResultadoDevolucao& r) {
    if (!Confirmar(QStringLiteral("Comprovante"), QString::fromUtf8("Imprimir o comprovante da devolução?"))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tentar([&] {
        const TComprovante c = m_editor.Comprovante(m_codigo, r);
        TRelatorioHtml rel(c.Titulo, c.Subtitulo);
        for (const QString& info : c.Infos) rel.AddInfo(info);
        rel.RotuloAssinatura = QStringLiteral("Assinatura do cliente");
        rel.AddColuna(QString::fromUtf8("Cód."), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        rel.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
        rel.AddColuna(QStringLiteral("Retorno"), QStringLiteral("STATUS_RETORNO"), TAlinRel::raCentro, QString(), false);
        rel.AddColuna(QStringLiteral("Qtd."), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
        rel.AddColuna(QString::fromUtf8("Preço R$"), QStringLiteral("PRECO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
        rel.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        rel.ExecutarSQL(SqlDoComprovante(), {m_codigo});
        rel.Abrir();
    });
    QApplication::restoreOverrideCursor();
}

void TfrmCadDevolucao::AbrirNFe(int nfe) {
    Tentar([&] {
        TfrmCadNFe tela(d, nfe, this);
        tela.exec();
    });
}

void TfrmCadDevolucao::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem Certeza de que deseja sair da tela?"))) reject();
}

void TfrmCadDevolucao::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_F8: Identificar(); return;
    case Qt::Key_F12:
        if (!grade->hasFocus()) Sair();
        return;
    case Qt::Key_Delete:
        if (e->modifiers() & Qt::ControlModifier) {
            ExcluirItem();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (edtQtd->hasFocus() && !m_linhas.empty()) {
            grade->selectRow(qBound(0, LinhaAtual() + (e->key() == Qt::Key_Up ? -1 : 1), int(m_linhas.size()) - 1));
            MostrarLinhaAtual();
            edtQtd->selectAll();
            return;
        }
        break;
    case Qt::Key_Escape: return;  // leaving is F12's, with its question
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next field; no button of the window is its default.
        focusNextChild();
        return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
