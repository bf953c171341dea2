#include "fiscal/transport/telas/mdfe/FrmCadMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/mdfe/TransmissaoMDFe.h"
#include "fiscal/transport/telas/PecasConsoleCTe.h"
#include "fiscal/transport/telas/mdfe/FrmComplementosMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmImportarMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmSeguradorasMDFe.h"
#include "fiscal/transport/telas/mdfe/LinhasDigitadas.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/XmlNFe.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QStringList kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

void Preencher(QComboBox* cb, const std::vector<EditorMDFe::TOpcao>& opcoes, int atual) {
    cb->clear();
    cb->addItem(QString(), 0);
    // By name first: the operator types the first letters of the name.
    for (const auto& o : opcoes) cb->addItem(QStringLiteral("%1 (%2)").arg(o.Texto).arg(o.Codigo), o.Codigo);
    cb->setCurrentIndex(qMax(0, cb->findData(atual)));
}
int Codigo(const QComboBox* cb) { return cb->currentData().toInt(); }

const std::vector<TColunaDeLista> kColunasDocumentos = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                        {"NUMERO", TTipoCampo::Inteiro, "Número", 80},
                                                        {"CHAVE", TTipoCampo::Texto, "Chave", 330},
                                                        {"FK_DESTINATARIO", TTipoCampo::Texto, "Destinatário", 190},
                                                        {"VALOR", TTipoCampo::Texto, "Valor", 100},
                                                        {"PESO", TTipoCampo::Texto, "Peso", 90}};
const std::vector<TColunaDeLista> kColunasPercurso = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0}, {"UF", TTipoCampo::Texto, "UF", 80}};

QComboBox* Lista(QWidget* pai, const char* nome, const QStringList& itens = {}) {
    auto* cb = new QComboBox(pai);
    cb->setObjectName(QString::fromLatin1(nome));
    cb->addItems(itens);
    return cb;
}
}  // namespace

TfrmCadMDFe::TfrmCadMDFe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    AbrirCadastro = [this](int tecla) { AbrirCadastroDoEditor(d, this, tecla); };
    AbrirImportacao = [](TfrmImportarMDFe& f) { f.exec(); };
    setObjectName(QStringLiteral("frmCadMDFe"));
    setWindowTitle(QStringLiteral("Emissão de MDF-e"));
    setFont(FonteDoTexto(11));
    resize(1180, 700);
    CriarComponente = [this] { return TDmMDFe::ConfiguraMDFe(d.Conexao, d.idEmpresa); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Emissão de MDF-e"),
                                    QStringLiteral("O transporte, o percurso, os documentos carregados, os totais e o produto predominante "
                                                   "do manifesto.")));
    auto* area = new QWidget(this);
    auto* colunas = new QHBoxLayout(area);
    auto* esquerda = new QFormLayout;
    edNumero = new QSpinBox(area);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->setRange(1, 999999999);
    cbTransportador = Lista(area, "cbTransportador");
    cbMotorista = Lista(area, "cbMotorista");
    cbPlaca = Lista(area, "cbPlaca");
    cbUFInicio = Lista(area, "cbUFInicio", kUFs);
    cbUFFim = Lista(area, "cbUFFim", kUFs);
    cbOrigem = Lista(area, "cbOrigem");
    cbDestino = Lista(area, "cbDestino");
    cbTipoMDFe = Lista(area, "cbTipoMDFe", {"NFE", "CTE"});
    cbTipo = Lista(area, "cbTipo", {"NENHUM", "TAC", "CTC", "ETC"});
    ckCargaPropria = new QCheckBox(QStringLiteral("Carga Própria"), area);
    edProduto = new QLineEdit(area);
    edProduto->setObjectName(QStringLiteral("edProduto"));
    edProduto->setMaxLength(100);
    edNcm = new QLineEdit(area);
    edNcm->setMaxLength(8);
    esquerda->addRow(QStringLiteral("Nº MDFe"), edNumero);
    lbEmitente = new QLabel(area);
    lbEmitente->setObjectName(QStringLiteral("lbEmitente"));
    esquerda->addRow(QStringLiteral("Emitente"), lbEmitente);
    esquerda->addRow(QStringLiteral("Transportadora"), cbTransportador);
    esquerda->addRow(QStringLiteral("Motorista"), cbMotorista);
    esquerda->addRow(QStringLiteral("Placa Principal"), cbPlaca);
    esquerda->addRow(QStringLiteral("UF de Origem"), cbUFInicio);
    esquerda->addRow(QStringLiteral("Origem do Carregamento"), cbOrigem);
    esquerda->addRow(QStringLiteral("UF de Destino"), cbUFFim);
    esquerda->addRow(QStringLiteral("Destino Final do Carregamento"), cbDestino);
    esquerda->addRow(QStringLiteral("Doc.Origem"), cbTipoMDFe);
    esquerda->addRow(QStringLiteral("Tipo"), cbTipo);
    esquerda->addRow(QString(), ckCargaPropria);
    esquerda->addRow(QStringLiteral("Produto"), edProduto);
    esquerda->addRow(QStringLiteral("NCM"), edNcm);
    edCodBarra = new QLineEdit(area);
    edCodBarra->setObjectName(QStringLiteral("edCodBarra"));
    edCodBarra->setMaxLength(13);
    esquerda->addRow(QStringLiteral("Código de Barra"), edCodBarra);
    colunas->addLayout(esquerda, 2);

    auto* direita = new QVBoxLayout;
    direita->addWidget(CriarGrades(area), 4);
    direita->addWidget(CriarAbas(area), 2);
    colunas->addLayout(direita, 3);
    caixa->addWidget(area, 1);

    auto* rodape = CriarRodape(this);
    // Inside a layout the footer keeps its own height.
    rodape->setMinimumHeight(64);
    btGravar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava o manifesto"), [this] { Gravar(); }, fnGravar);
    btTransmitir = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Transmitir"), QStringLiteral("Transmite o manifesto à Sefaz"),
                                      [this] { Transmitir(); }, fnProcessar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Imprimir"), QStringLiteral("O DAMDFE em PDF"), [this] { Imprimir(); },
                                    fnImprimir);
    btImportar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Importar"), QStringLiteral("CT-e pelo número, ou XML de CT-e/NF-e"),
                                    [this] { Importar(); }, fnConsultar);
    const auto cadastro = [this](int tecla) {
        return [this, tecla] {
            AbrirCadastro(tecla);
            CarregarListas();
        };
    };
    btDestinatario = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Destinat."), QStringLiteral("Cadastro de destinatários"),
                                        cadastro(Qt::Key_F6), fnNeutro);
    btTransportador = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Transp."), QStringLiteral("Cadastro de transportadoras"),
                                         cadastro(Qt::Key_F7), fnNeutro);
    btVeiculos = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Veículos"), QStringLiteral("Cadastro de veículos"), cadastro(Qt::Key_F8),
                                    fnNeutro);
    btDestinatario->setObjectName(QStringLiteral("btDestinatario"));
    btTransportador->setObjectName(QStringLiteral("btTransportador"));
    btVeiculos->setObjectName(QStringLiteral("btVeiculos"));
    btComplementos = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Complement."), QStringLiteral("CIOT, lacres e pagamentos"),
                                        [this] { Complementos(); }, fnEditar);
    btSeguro = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Seguro"), QStringLiteral("Seguradora e averbações"), [this] { Seguradoras(); },
                                  fnEditar);
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("F12 · Sair"), QStringLiteral("Fecha o manifesto"), [this] {
        if (Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da tela?"))) accept();
    }, fnSair);
    caixa->addWidget(rodape);
    connect(cbTransportador, &QComboBox::currentIndexChanged, this, [this] { CarregarMotoristas(Codigo(cbMotorista)); });
    connect(cbUFInicio, &QComboBox::currentTextChanged, this, [this](const QString& uf) { CarregarCidades(cbOrigem, uf, Codigo(cbOrigem)); });
    connect(cbUFFim, &QComboBox::currentTextChanged, this, [this](const QString& uf) { CarregarCidades(cbDestino, uf, Codigo(cbDestino)); });
    Carregar();
    btTransmitir->setEnabled(m_situacao == QLatin1String("O"));
}

QWidget* TfrmCadMDFe::CriarAbas(QWidget* area) {
    abasEditor = new QTabWidget(area);
    abasEditor->setObjectName(QStringLiteral("abasEditor"));
    auto* totais = new QWidget(abasEditor);
    auto* ft = new QFormLayout(totais);
    cbUnidadeCarga = Lista(totais, "cbUnidadeCarga", {"M3", "KG", "TON", "UNIDADE", "LITROS", "MMBTU"});
    cbTipoCarga = Lista(totais, "cbTipoCarga",
                        {"GranelSolido", "GranelLiquido", "Frigorificada", "Conteinerizada", "cargaGeral", "Neogranel", "PerigosaGranelSolido",
                         "PerigosaGranelLiquido", "PerigosaCargaFrigorificada", "PerigosaConteinerizada", "PerigosaCargaGeral"});
    ft->addRow(QStringLiteral("Unidade Carga"), cbUnidadeCarga);
    ft->addRow(QStringLiteral("Tipo de Carga"), cbTipoCarga);
    abasEditor->addTab(totais, QStringLiteral("Totais"));
    edInfFisco = new QPlainTextEdit(abasEditor);
    edInfFisco->setObjectName(QStringLiteral("edInfFisco"));
    abasEditor->addTab(edInfFisco, QStringLiteral("Informações do Fisco"));
    edInfCpl = new QPlainTextEdit(abasEditor);
    edInfCpl->setObjectName(QStringLiteral("edInfCpl"));
    abasEditor->addTab(edInfCpl, QStringLiteral("Informações do Contribuinte"));
    auto* adicionais = new QWidget(abasEditor);
    auto* fa = new QFormLayout(adicionais);
    edCodAgPg = new QLineEdit(adicionais);
    edCodAgPg->setObjectName(QStringLiteral("edCodAgPg"));
    edCodAgPg->setMaxLength(16);
    edInicioViagem = new QDateTimeEdit(adicionais);
    edInicioViagem->setObjectName(QStringLiteral("edInicioViagem"));
    edInicioViagem->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    // The least moment stands for "not told".
    edInicioViagem->setMinimumDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    edInicioViagem->setSpecialValueText(QStringLiteral(" "));
    cbCategoria = Lista(adicionais, "cbCategoria",
                        {"", "Veic. Comum 2 eixos", "Veic. Comum 3 eixos", "Veic. Comum 4 eixos", "Veic. Comum 5 eixos", "Veic. Comum 6 eixos",
                         "Veic. Comum 7 eixos", "Veic. Comum 8 eixos", "Veic. Comum 9 eixos", "Veic. Comum 10 eixos", "Comum 5 eixos Aux.",
                         "Comum 6 eixos Aux.", "Veiculo TAG bras"});
    cbRespVP = Lista(adicionais, "cbRespVP", {"", "Emitente do MDFe", "Responsável pelo Pagamento"});
    ckCanalVerde = new QCheckBox(QStringLiteral("Canal Verde"), adicionais);
    ckCarregaPosterior = new QCheckBox(QStringLiteral("Permite Inclusão de DFe após emissão (Carrega Posterior)"), adicionais);
    ckAltoDesempenho = new QCheckBox(QStringLiteral("Alto Desempenho (ANTT)"), adicionais);
    auto* indicadores = new QVBoxLayout;
    indicadores->addWidget(new QLabel(QStringLiteral("Indicadores (NT 2022.001 / NT 2024.001)"), adicionais));
    for (QCheckBox* c : {ckCanalVerde, ckCarregaPosterior, ckAltoDesempenho}) indicadores->addWidget(c);
    fa->addRow(QStringLiteral("Cód. Ag. Pagamento"), edCodAgPg);
    fa->addRow(QStringLiteral("Início da Viagem"), edInicioViagem);
    fa->addRow(QStringLiteral("Categoria Combustível"), cbCategoria);
    fa->addRow(QStringLiteral("Responsável pelo Vale-Pedágio"), cbRespVP);
    fa->addRow(indicadores);
    abasEditor->addTab(adicionais, QStringLiteral("Adicionais"));
    return abasEditor;
}

QWidget* TfrmCadMDFe::CriarGrades(QWidget* area) {
    auto* caixa = new QWidget(area);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("     Clique nas teclas [CTRL + Delete] para excluir ITEM"), caixa));
    m_documentos = new TLinhasDigitadas(caixa, "gradeDocumentos", QStringLiteral("Insert abre uma linha: a chave de acesso, o destinatário, o valor e o peso"),
                                        QStringLiteral("CHAVE"));
    gradeDocumentos = m_documentos->Grade();
    v->addWidget(gradeDocumentos, 3);
    auto* cartao = new QHBoxLayout;
    cartao->addWidget(new QLabel(QStringLiteral("Percurso"), caixa), 0, Qt::AlignTop);
    m_percurso = new TLinhasDigitadas(caixa, "gradePercurso", QStringLiteral("As UFs do meio da viagem"), QStringLiteral("UF"));
    gradePercurso = m_percurso->Grade();
    gradePercurso->setMaximumHeight(120);
    cartao->addWidget(gradePercurso, 1);
    v->addLayout(cartao, 1);
    m_documentos->Gravar = [this](int linha) { GravarDocumento(linha); };
    m_percurso->Gravar = [this](int linha) { GravarPercurso(linha); };
    m_percurso->PodeComecar = [this] { return PercursoPodeComecar(); };
    for (TLinhasDigitadas* l : {m_documentos, m_percurso}) l->Recarregar = [this] { CarregarItens(); };
    m_documentos->Excluir = [this](int linha) {
        const int doc = m_documentos->Codigo(linha);
        Executar(QStringLiteral("excluir documento"), [&] { EditorMDFe::RemoverDocumento(d.Conexao, m_codigo, doc); });
        CarregarItens();
    };
    m_percurso->Excluir = [this](int linha) {
        Executar(QStringLiteral("excluir percurso"), [&] { EditorMDFe::RemoverPercurso(d.Conexao, m_codigo, linha); });
        CarregarItens();
    };
    return caixa;
}

void TfrmCadMDFe::PrepararColunas() {
    if (TColunaBS* c = gradeDocumentos->ColunaDoCampo(QStringLiteral("NUMERO"))) c->SomenteLeitura = true;
    if (TColunaBS* c = gradeDocumentos->ColunaDoCampo(QStringLiteral("FK_DESTINATARIO"))) {
        c->KeyList.clear();
        c->PickList.clear();
        for (const auto& o : EditorMDFe::Destinatarios(d.Conexao)) {
            c->KeyList << QString::number(o.Codigo);
            c->PickList << QStringLiteral("%1 (%2)").arg(o.Texto).arg(o.Codigo);
        }
    }
    if (TColunaBS* c = gradePercurso->ColunaDoCampo(QStringLiteral("UF"))) c->KeyList = c->PickList = kUFs;
    AjustarColunas();
}

// The documents' columns share the grid's width, the key the widest.
void TfrmCadMDFe::AjustarColunas() {
    if (isVisible()) AjustarColunasElasticas(gradeDocumentos, QStringLiteral("NUMERO=9;CHAVE=45;FK_DESTINATARIO=24;VALOR=12;PESO=10"));
    gradeDocumentos->viewport()->update();
}

void TfrmCadMDFe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    AjustarColunas();
}

bool TfrmCadMDFe::PercursoPodeComecar() {
    bool semCabecalho = false;
    if (!Executar(QStringLiteral("incluir percurso"), [&] { semCabecalho = EditorMDFe::PercursoPedeCabecalho(d.Conexao, m_codigo); }))
        return false;
    if (!semCabecalho) return true;
    // A new manifest: the header goes first, when the carrier and the final state are on screen.
    if (Codigo(cbTransportador) <= 0 || cbUFFim->currentText().trimmed().isEmpty()) {
        LogAviso(QStringLiteral("MDFe"), QStringLiteral("percurso recusado: manifesto novo sem transportadora ou UF de destino"),
                 QStringLiteral("manifesto %1").arg(m_codigo));
        Avisar(QStringLiteral("Percurso"), EditorMDFe::MensagemPercursoSemCabecalho());
        return false;
    }
    QString falta;
    return GravarCabecalho(falta, [this](const std::function<void()>& f) { return Executar(QStringLiteral("gravar MDF-e"), f); });
}

// A document row's cell left: a new row is stored once its key is typed, a stored one on every cell; a refusal is said,
// a stored row shows what is stored again, a new one keeps what was typed to be mended (or Esc).
void TfrmCadMDFe::GravarDocumento(int linha) {
    TDocumentoMDFe x;
    x.Codigo = m_documentos->Texto(linha, "CODIGO").toInt();
    x.Chave = m_documentos->Texto(linha, "CHAVE");
    const QString destinatario = m_documentos->Texto(linha, "FK_DESTINATARIO");
    bool ok = true;
    x.Destinatario = destinatario.isEmpty() ? 0 : destinatario.toInt(&ok);
    const auto numero = [&](const char* campo) {
        const QString t = m_documentos->Texto(linha, campo);
        return Decimal::LerDigitado(t.isEmpty() ? QStringLiteral("0") : t);
    };
    const auto valor = numero("VALOR"), peso = numero("PESO");
    const QString recusa = !ok || x.Destinatario < 0 ? QStringLiteral("Escolha o destinatário na lista.")
                           : !valor || !peso         ? QStringLiteral("Valor e peso são números.")
                                                     : QString();
    if (!recusa.isEmpty()) {
        Avisar(QStringLiteral("Atenção"), recusa);
        if (x.Codigo > 0) CarregarItens();
        return;
    }
    x.Valor = *valor;
    x.Peso = *peso;
    if (x.Codigo == 0 && x.Chave.isEmpty()) return;
    const bool gravou = x.Codigo == 0 ? Executar(QStringLiteral("incluir documento"), [&] {
        x.Codigo = EditorMDFe::AdicionarDocumento(d.Conexao, m_codigo, x.Chave, x.Destinatario, x.Valor, x.Peso);
    })
                                      : Executar(QStringLiteral("alterar documento"),
                                                 [&] { EditorMDFe::AlterarDocumento(d.Conexao, m_codigo, x); });
    if (!gravou) {
        if (x.Codigo > 0) CarregarItens();
        return;
    }
    // The row shows what is stored; a value or weight not typed yet stays empty for its editor.
    const auto celula = [&](const char* campo, const QVariant& v) { m_documentos->Escrever(linha, campo, v); };
    celula("CODIGO", x.Codigo);
    celula("NUMERO", x.Chave.trimmed().mid(25, 9).toInt());
    celula("CHAVE", x.Chave.trimmed());
    if (!m_documentos->Texto(linha, "VALOR").isEmpty()) celula("VALOR", FormatarDecimal(x.Valor, 2, 2));
    if (!m_documentos->Texto(linha, "PESO").isEmpty()) celula("PESO", FormatarDecimal(x.Peso, 3, 3));
    btTransmitir->setEnabled(false);
    btGravar->setEnabled(true);
}

void TfrmCadMDFe::GravarPercurso(int linha) {
    const int codigo = m_percurso->Texto(linha, "CODIGO").toInt();
    const QString uf = m_percurso->Texto(linha, "UF");
    if (codigo == 0 && uf.isEmpty()) return;
    if (codigo == 0) {
        if (!Executar(QStringLiteral("incluir percurso"), [&] { EditorMDFe::AdicionarPercurso(d.Conexao, m_codigo, uf); })) return;
    } else {
        Executar(QStringLiteral("alterar percurso"), [&] { EditorMDFe::AlterarPercurso(d.Conexao, m_codigo, codigo, uf); });
    }
    CarregarItens();
    TModeloConsulta* m = m_percurso->Modelo();
    gradePercurso->setCurrentIndex(m->index(qMin(linha, m->rowCount() - 1), ColunaDoCampo(m, QStringLiteral("UF"))));
}

void TfrmCadMDFe::CarregarCidades(QComboBox* cidades, const QString& uf, int atual) {
    Preencher(cidades, EditorMDFe::Cidades(d.Conexao, uf), atual);
}

void TfrmCadMDFe::CarregarListas() {
    const QSignalBlocker b1(cbTransportador);
    Preencher(cbTransportador, EditorMDFe::Transportadoras(d.Conexao), Codigo(cbTransportador));
    CarregarMotoristas(Codigo(cbMotorista));
    const QString placa = cbPlaca->currentText();
    cbPlaca->clear();
    cbPlaca->addItem(QString());
    cbPlaca->addItems(EditorMDFe::Placas(d.Conexao));
    cbPlaca->setCurrentText(placa);
    PrepararColunas();
}

void TfrmCadMDFe::CarregarMotoristas(int atual) { Preencher(cbMotorista, EditorMDFe::Motoristas(d.Conexao, Codigo(cbTransportador)), atual); }

void TfrmCadMDFe::Carregar() {
    const TCabecalhoMDFe m = EditorMDFe::Ler(d.Conexao, m_codigo);
    m_situacao = m.Situacao;
    edNumero->setValue(m.Numero);
    lbEmitente->setText(EditorMDFe::FantasiaDaEmpresa(d.Conexao, m.Empresa));
    const QSignalBlocker b1(cbTransportador), b2(cbUFInicio), b3(cbUFFim);
    Preencher(cbTransportador, EditorMDFe::Transportadoras(d.Conexao), m.Transportador);
    CarregarMotoristas(m.Motorista);
    cbPlaca->clear();
    cbPlaca->addItem(QString());
    cbPlaca->addItems(EditorMDFe::Placas(d.Conexao));
    cbPlaca->setCurrentText(m.Placa);
    cbUFInicio->setCurrentText(m.UFInicio);
    cbUFFim->setCurrentText(m.UFFim);
    CarregarCidades(cbOrigem, cbUFInicio->currentText(), m.IdOrigem);
    CarregarCidades(cbDestino, cbUFFim->currentText(), m.IdDestino);
    cbTipoMDFe->setCurrentText(m.TipoMDFe);
    cbTipo->setCurrentText(m.Tipo);
    ckCargaPropria->setChecked(m.CargaPropria);
    edProduto->setText(m.Produto);
    edNcm->setText(m.Ncm);
    edCodBarra->setText(m.CodBarra);
    cbUnidadeCarga->setCurrentIndex(qBound(0, m.UnidadeCarga, 5));
    cbTipoCarga->setCurrentIndex(qBound(0, m.TipoCarga, 10));
    edInfFisco->setPlainText(m.InfAdFisco);
    edInfCpl->setPlainText(m.InfCpl);
    edCodAgPg->setText(m.CodAgPg);
    edInicioViagem->setDateTime(m.DhIniViagem.isValid() ? m.DhIniViagem : edInicioViagem->minimumDateTime());
    cbCategoria->setCurrentIndex(qBound(0, m.CategCombVeic, 12));
    cbRespVP->setCurrentIndex(qBound(0, m.RespVP + 1, 2));
    ckCanalVerde->setChecked(m.CanalVerde);
    ckCarregaPosterior->setChecked(m.CarregaPosterior);
    ckAltoDesempenho->setChecked(m.AltoDesempenho);
    CarregarItens();
    AplicarSituacaoNaTela();
}

// The documents and the route only: what is typed in the header stays until F2.
void TfrmCadMDFe::CarregarItens() {
    std::vector<QVariantList> docs, percurso;
    for (const TDocumentoMDFe& x : EditorMDFe::Documentos(d.Conexao, m_codigo))
        docs.push_back({x.Codigo, x.Numero, x.Chave, x.Destinatario > 0 ? QVariant(QString::number(x.Destinatario)) : QVariant(),
                        FormatarDecimal(x.Valor, 2, 2), FormatarDecimal(x.Peso, 3, 3)});
    for (const EditorMDFe::TOpcao& p : EditorMDFe::LinhasDoPercurso(d.Conexao, m_codigo)) percurso.push_back({p.Codigo, p.Texto});
    m_documentos->Mostrar(kColunasDocumentos, std::move(docs));
    m_percurso->Mostrar(kColunasPercurso, std::move(percurso));
    PrepararColunas();
}

void TfrmCadMDFe::AplicarSituacaoNaTela() {
    const bool aberto = m_situacao == QLatin1String("A");
    for (QWidget* w : std::initializer_list<QWidget*>{edNumero, cbTransportador, cbMotorista, cbPlaca, cbUFInicio, cbUFFim, cbOrigem, cbDestino,
                                                      cbTipoMDFe, cbTipo, ckCargaPropria, edProduto, edNcm, edCodBarra, cbUnidadeCarga,
                                                      cbTipoCarga, edInfFisco, edInfCpl, edCodAgPg, edInicioViagem, cbCategoria, cbRespVP,
                                                      ckCanalVerde, ckCarregaPosterior, ckAltoDesempenho})
        w->setEnabled(aberto);
    for (TLinhasDigitadas* l : {m_documentos, m_percurso}) l->SetAberto(aberto);
    btGravar->setEnabled(aberto);
    btImprimir->setEnabled(m_situacao == QLatin1String("T") || m_situacao == QLatin1String("O"));
    btComplementos->setEnabled(aberto);
    btSeguro->setEnabled(aberto);
    btImportar->setEnabled(aberto);
    setWindowTitle(QStringLiteral("Emissão de MDF-e — %1").arg(EditorMDFe::TextoSituacao(m_situacao)));
}

bool TfrmCadMDFe::Executar(const QString& acao, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), acao, MensagemDaExcecao(e));
        Avisar(QStringLiteral("Atenção"), MensagemDaExcecao(e));
        return false;
    }
}

bool TfrmCadMDFe::Gravar() {
    QString falta;
    if (!GravarCabecalho(falta, [this](const std::function<void()>& f) { return Executar(QStringLiteral("gravar MDF-e"), f); })) return false;
    if (!falta.isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), falta);
        btTransmitir->setEnabled(false);
        return false;
    }
    btGravar->setEnabled(false);
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("MDFe gravado com sucesso!"));
    btTransmitir->setEnabled(true);
    return true;
}

bool TfrmCadMDFe::GravarCabecalho(QString& falta, const std::function<bool(const std::function<void()>&)>& tentar) {
    const bool ok = tentar([&] {
        TCabecalhoMDFe m = EditorMDFe::Ler(d.Conexao, m_codigo);
        m.Numero = edNumero->value();
        m.Transportador = Codigo(cbTransportador);
        m.Motorista = Codigo(cbMotorista);
        m.Placa = cbPlaca->currentText();
        m.UFInicio = cbUFInicio->currentText();
        m.UFFim = cbUFFim->currentText();
        m.IdOrigem = Codigo(cbOrigem);
        m.IdDestino = Codigo(cbDestino);
        m.TipoMDFe = cbTipoMDFe->currentText();
        m.Tipo = cbTipo->currentText();
        m.CargaPropria = ckCargaPropria->isChecked();
        m.Produto = edProduto->text();
        m.Ncm = edNcm->text();
        m.CodBarra = edCodBarra->text();
        m.UnidadeCarga = cbUnidadeCarga->currentIndex();
        m.TipoCarga = cbTipoCarga->currentIndex();
        m.InfAdFisco = edInfFisco->toPlainText();
        m.InfCpl = edInfCpl->toPlainText();
        m.CodAgPg = edCodAgPg->text();
        m.DhIniViagem = edInicioViagem->dateTime() == edInicioViagem->minimumDateTime() ? QDateTime() : edInicioViagem->dateTime();
        m.CategCombVeic = cbCategoria->currentIndex();
        m.RespVP = cbRespVP->currentIndex() - 1;
        m.CanalVerde = ckCanalVerde->isChecked();
        m.CarregaPosterior = ckCarregaPosterior->isChecked();
        m.AltoDesempenho = ckAltoDesempenho->isChecked();
        // The totals follow the documents.
        falta = EditorMDFe::Gravar(d.Conexao, m);
    });
    if (ok) Carregar();
    return ok;
}

void TfrmCadMDFe::Transmitir() {
    btTransmitir->setEnabled(false);
    Executar(QStringLiteral("transmitir MDF-e"), [&] { TTransmissaoMDFe(d.Conexao, CriarComponente(), m_codigo, d.idUsuario).Transmitir(); });
    Carregar();
    btTransmitir->setEnabled(m_situacao == QLatin1String("A") || m_situacao == QLatin1String("O"));
}

void TfrmCadMDFe::Imprimir() {
    Executar(QStringLiteral("imprimir o DAMDFE"), [&] {
        const QString pdf = ImprimirDAMDFE(d.Conexao, m_codigo);
        if (!pdf.isEmpty()) Informar(QStringLiteral("DAMDFE"), QStringLiteral("O DAMDFE foi gravado em ") + pdf);
    });
}

// The import stores its document and, in the manifest, the type, the load unit, the end of the route from the
// recipient and an NF-e's carrier: only these come back to the screen, the rest typed in the header stays until F2.
void TfrmCadMDFe::Importar() {
    const TCabecalhoMDFe antes = EditorMDFe::Ler(d.Conexao, m_codigo);
    const size_t documentos = EditorMDFe::Documentos(d.Conexao, m_codigo).size();
    TfrmImportarMDFe f(d, m_codigo, this);
    AbrirImportacao(f);
    // A recipient may have been registered by the import.
    CarregarListas();
    if (EditorMDFe::Documentos(d.Conexao, m_codigo).size() != documentos)
        AplicarImportacao(antes, EditorMDFe::Ler(d.Conexao, m_codigo));
    CarregarItens();
}

void TfrmCadMDFe::AplicarImportacao(const TCabecalhoMDFe& antes, const TCabecalhoMDFe& depois) {
    cbTipoMDFe->setCurrentText(depois.TipoMDFe);
    cbUnidadeCarga->setCurrentIndex(qBound(0, depois.UnidadeCarga, 5));
    if (depois.UFFim != antes.UFFim || depois.IdDestino != antes.IdDestino) {
        const QSignalBlocker b(cbUFFim);
        cbUFFim->setCurrentText(depois.UFFim);
        CarregarCidades(cbDestino, cbUFFim->currentText(), depois.IdDestino);
    }
    if (depois.Transportador != antes.Transportador) {
        const QSignalBlocker b(cbTransportador);
        cbTransportador->setCurrentIndex(qMax(0, cbTransportador->findData(depois.Transportador)));
        CarregarMotoristas(Codigo(cbMotorista));
    }
    // The stored manifest now differs from the screen: F2 comes before F3.
    btTransmitir->setEnabled(false);
    btGravar->setEnabled(true);
}

void TfrmCadMDFe::Complementos() {
    const std::pair<bool, const char*> faltas[] = {
        {EditorMDFe::Documentos(d.Conexao, m_codigo).empty(), "Informe os itens da NF-e/CT-e antes de abrir os complementos."},
        {cbPlaca->currentText().trimmed().isEmpty(), "Informe a Placa Principal antes de abrir os complementos."},
        {cbUnidadeCarga->currentIndex() < 0, "Informe a Unidade de Carga antes de abrir os complementos."},
        {cbUFInicio->currentText().trimmed().isEmpty(), "Informe a UF de Origem antes de abrir os complementos."},
        {cbUFFim->currentText().trimmed().isEmpty(), "Informe a UF de Destino antes de abrir os complementos."},
        {edProduto->text().trimmed().isEmpty(), "Informe o Produto Predominante antes de abrir os complementos."}};
    for (const auto& [falta, texto] : faltas)
        if (falta) {
            Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8(texto));
            return;
        }
    // What is typed is stored first: the complements belong to the stored manifest.
    QString falta;
    const auto tentar = [](const std::function<void()>& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogErro(QStringLiteral("MDFe"), QStringLiteral("gravar antes dos complementos"), MensagemDaExcecao(e));
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("Nao foi possivel gravar o MDFe antes de abrir os complementos.\r\nDetalhe: ") +
                                                     MensagemDaExcecao(e));
            return false;
        }
    };
    if (!GravarCabecalho(falta, tentar)) return;
    TfrmComplementosMDFe f(d, m_codigo, this);
    f.exec();
}

void TfrmCadMDFe::Seguradoras() {
    TfrmSeguradorasMDFe f(d, m_codigo, this);
    f.exec();
}

void TfrmCadMDFe::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btGravar}, {Qt::Key_F3, btTransmitir}, {Qt::Key_F4, btImprimir},
                                                {Qt::Key_F5, btImportar}, {Qt::Key_F6, btDestinatario}, {Qt::Key_F7, btTransportador},
                                                {Qt::Key_F8, btVeiculos}, {Qt::Key_F9, btComplementos}, {Qt::Key_F10, btSeguro}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F12) {
        accept();
        return;
    }
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        (gradePercurso->hasFocus() ? m_percurso : m_documentos)->ExcluirAtual();
        return;
    }
    // Esc on a row not stored yet gives it up; otherwise F12 leaves.
    if (e->key() == Qt::Key_Escape) {
        if (TLinhasDigitadas* l = LinhasComFoco({m_documentos, m_percurso})) l->Desistir();
        return;
    }
    QDialog::keyPressEvent(e);
}
