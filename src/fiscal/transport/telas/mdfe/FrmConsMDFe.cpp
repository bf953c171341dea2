#include "fiscal/transport/telas/mdfe/FrmConsMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmCadMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmEncerrarMDFe.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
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
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const char* kAbas[] = {"Aberto", "Transmitido", "Contingência", "Encerrado", "Cancelado", "Duplicidade"};
const char* kSituacoes[] = {"A", "T", "O", "E", "C", "D"};
}  // namespace

TfrmConsMDFe::TfrmConsMDFe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsMDFe"));
    setWindowTitle(QStringLiteral("MDFe"));
    setFont(FonteDoTexto(12));
    CriarComponente = [this] { return TDmMDFe::ConfiguraMDFe(d.Conexao, d.idEmpresa); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("MDFe"), QStringLiteral("Os manifestos rodoviários da empresa por período e situação.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* filtros = new QHBoxLayout;
    const QDate hoje = Relogio::Agora().date();
    edInicio = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), area);
    edFim = new QDateEdit(hoje, area);
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setFixedWidth(132);
        connect(e, &QDateEdit::dateChanged, this, [this] { AplicarFiltro(); });
    }
    edLocalizar = new QLineEdit(area);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMaxLength(9);
    connect(edLocalizar, &QLineEdit::textEdited, this, [this] { AplicarFiltro(); });
    filtros->addWidget(new QLabel(QStringLiteral("Período"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), area));
    filtros->addWidget(edFim);
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Localizar <<Número>>"), area));
    filtros->addWidget(edLocalizar, 1);
    la->addLayout(filtros);
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abas"));
    for (const char* a : kAbas) abas->addTab(QString::fromUtf8(a));
    connect(abas, &QTabBar::currentChanged, this, [this] { AplicarFiltro(); });
    la->addWidget(abas);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(CodigoAtual()); });
    la->addWidget(grade, 1);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    // Inside a layout the footer keeps its own height.
    rodape->setMinimumHeight(64);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Novo MDF-e, numerado na série do MDF-e"), [this] { Novo(); },
                                fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre o manifesto"),
                                   [this] { Alterar(CodigoAtual()); }, fnEditar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Imprimir"), QStringLiteral("O DAMDFE em PDF"), [this] { Imprimir(); }, fnImprimir);
    btEncerrar = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Encerrar"), QStringLiteral("Os MDF-e não encerrados na Sefaz"),
                                    [this] { Encerrar(); }, fnProcessar);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Cancelar"), QStringLiteral("Cancela o manifesto"), [this] { Cancelar(); },
                                    fnCancelar);
    btEventos = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Eventos"), QStringLiteral("Inclusão de condutor ou de NF-e no MDF-e transmitido"),
                                   [this] { Eventos(); }, fnEditar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a lista"), [this] { close(); }, fnSair);
    caixa->addWidget(rodape);
    AplicarFiltro();
}

void TfrmConsMDFe::AplicarFiltro() {
    TFiltroConsoleMDFe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.numero = edLocalizar->text();
    f.situacao = QString::fromLatin1(kSituacoes[qBound(0, abas->currentIndex(), 5)]);
    try {
        auto q = ListarMDFe(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("lista de MDF-e"), MensagemDaExcecao(e));
    }
    static const QStringList titulos = {"Código", "Número", "Série", "Data", "Chave", "Protocolo", "Placa", "Valor", "Situação"};
    for (int i = 0; i < m_modelo->columnCount() && i < titulos.size(); ++i) m_modelo->setHeaderData(i, Qt::Horizontal, titulos[i]);
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
}

int TfrmConsMDFe::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

void TfrmConsMDFe::Novo() {
    try {
        const TMDFeNovo n = TNumeracaoMDFe::CriarMDFe(d.Conexao, d.idEmpresa, Relogio::Agora().date());
        abas->setCurrentIndex(0);
        Alterar(n.Codigo);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("novo MDF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("MDF-e"), MensagemDaExcecao(e));
    }
}

void TfrmConsMDFe::Alterar(int codigo) {
    if (codigo <= 0) return;
    TfrmCadMDFe editor(d, codigo, this);
    editor.CriarComponente = CriarComponente;
    editor.exec();
    AplicarFiltro();
}

void TfrmConsMDFe::Imprimir() {
    try {
        const QString pdf = ImprimirDAMDFE(d.Conexao, CodigoAtual());
        if (!pdf.isEmpty()) Informar(QStringLiteral("DAMDFE"), QStringLiteral("O DAMDFE foi gravado em ") + pdf);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("imprimir o DAMDFE"), MensagemDaExcecao(e));
        Avisar(QStringLiteral("DAMDFE"), QStringLiteral("O DAMDFE não foi impresso: ") + MensagemDaExcecao(e));
    }
}

void TfrmConsMDFe::Encerrar() {
    TfrmEncerrar f(d, this);
    f.CriarComponente = CriarComponente;
    f.exec();
    AplicarFiltro();
}

void TfrmConsMDFe::Cancelar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Cancelar o MDFe?"))) return;
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar MDF-e"), QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que o manifesto está sendo cancelado. A Sefaz exige no mínimo 15 caracteres."), justificativa, 255,
                    QStringLiteral("Um manifesto autorizado é cancelado por evento na Sefaz."), false, ValidarMotivo,
                    QStringLiteral("Cancelar o MDF-e")))
        return;
    try {
        const auto r = CancelarMDFe(d.Conexao, CriarComponente(), codigo, justificativa, d.idUsuario);
        InformarSucesso(QStringLiteral("Pronto"), r == TDesfechoCancelamentoMDFe::Local ? QStringLiteral("MDFe cancelado (não tinha chegado à Sefaz).")
                                                                                        : QStringLiteral("MDFe cancelado com sucesso!"));
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("cancelar MDF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Cancelamento"), MensagemDaExcecao(e));
    }
    AplicarFiltro();
}

void TfrmConsMDFe::Eventos() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const int b = Escolher(QStringLiteral("Eventos do MDF-e"), QStringLiteral("Qual evento enviar para este manifesto?"),
                           {QStringLiteral("Incluir condutor"), QStringLiteral("Incluir NF-e"), QStringLiteral("Pagamento da Operação (110116)"),
                            QStringLiteral("Alteração do Pagamento (110117)"), QStringLiteral("Voltar")});
    try {
        if (b == 0) {
            QString nome, cpf;
            if (!PedirTexto(QStringLiteral("Incluir condutor"), QStringLiteral("Nome do condutor"), QStringLiteral("O nome do motorista que entra."),
                            nome, 60) ||
                !PedirTexto(QStringLiteral("Incluir condutor"), QStringLiteral("CPF do condutor"), QStringLiteral("Os 11 dígitos do CPF."), cpf, 14))
                return;
            IncluirCondutorMDFe(d.Conexao, CriarComponente(), codigo, nome, cpf, d.idUsuario);
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Condutor incluído no MDF-e."));
        } else if (b == 1) {
            QString chaves;
            if (!PedirTexto(QStringLiteral("Incluir NF-e"), QStringLiteral("Chaves das NF-e"),
                            QStringLiteral("Cole as chaves de acesso (44 dígitos cada); o que não for chave é ignorado."), chaves, 4000))
                return;
            const int n = IncluirDFeMDFe(d.Conexao, CriarComponente(), codigo, chaves, d.idUsuario);
            InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("%1 NF-e incluída(s) no MDF-e.").arg(n));
        } else if (b == 2 || b == 3) {
            TPedidoPagamentoMDFe p;
            p.Alteracao = b == 3;
            if (!PedirPagamento(p)) return;
            EnviarPagamentoMDFe(d.Conexao, CriarComponente(), codigo, p, d.idUsuario);
            InformarSucesso(QStringLiteral("Pronto"), p.Alteracao ? QStringLiteral("Alteração de Pagto registrada com sucesso!")
                                                                  : QStringLiteral("Pagto Operação registrado com sucesso!"));
        }
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("evento do MDF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Evento"), MensagemDaExcecao(e));
    }
}

bool TfrmConsMDFe::PedirPagamento(TPedidoPagamentoMDFe& p) {
    const QString titulo = p.Alteracao ? QStringLiteral("Alteração Pagto") : QStringLiteral("Pagto Operação");
    QString componente = QStringLiteral("1");
    if (!PedirTexto(titulo, QStringLiteral("Nome do responsável"), QStringLiteral("Quem responde pelo pagamento desta operação de transporte."),
                    p.Nome, 60, {}, false, {}, QStringLiteral("Continuar")) ||
        p.Nome.trimmed().isEmpty())
        return false;
    if (!PedirTexto(titulo, QStringLiteral("CPF ou CNPJ do responsável"), QStringLiteral("Somente números: 11 do CPF ou 14 do CNPJ."),
                    p.CpfCnpj, 14, {}, true, {}, QStringLiteral("Continuar")))
        return false;
    if (!PedirValor(titulo, p.Alteracao ? QStringLiteral("Novo valor do contrato") : QStringLiteral("Valor do contrato"),
                    p.Alteracao ? QStringLiteral("Valor que passa a valer para o transporte.") : QStringLiteral("Valor total contratado do transporte."),
                    p.Contrato, QStringLiteral("R$")))
        return false;
    p.IndPag = Escolher(titulo, QStringLiteral("Como este transporte é pago?"), {QStringLiteral("À vista"), QStringLiteral("A prazo")});
    if (p.IndPag < 0) return false;
    if (!p.Alteracao) {
        const int alto = Escolher(titulo, QStringLiteral("O contratante é de alto desempenho?"), {QStringLiteral("Não"), QStringLiteral("Sim")});
        if (alto < 0) return false;
        p.AltoDesempenho = alto == 1;
    }
    if (!PedirTexto(titulo, QStringLiteral("Componente do pagamento"), QStringLiteral("Código do componente na tabela do MDF-e."), componente, 2,
                    QStringLiteral("O vale-pedágio é o 01."), true, {}, QStringLiteral("Continuar")))
        return false;
    p.Componente = componente;
    if (!PedirValor(titulo, p.Alteracao ? QStringLiteral("Novo valor do componente") : QStringLiteral("Valor do componente"),
                    QStringLiteral("Quanto do contrato corresponde ao componente escolhido."), p.ValorComponente, QStringLiteral("R$")))
        return false;
    if (!PedirTexto(titulo, QStringLiteral("Descrição do componente"), QStringLiteral("Como este componente aparece no evento."), p.Descricao, 60))
        return false;
    // The layout requires where it is paid: a PIX key, or bank and branch.
    if (!PedirTexto(titulo, QStringLiteral("Chave PIX do recebedor"), QStringLiteral("Deixe vazio para informar banco e agência."), p.Pix, 60))
        return false;
    if (p.Pix.trimmed().isEmpty() &&
        (!PedirTexto(titulo, QStringLiteral("Banco"), QStringLiteral("Código do banco (3 a 5 números)."), p.Banco, 5, {}, true) ||
         !PedirTexto(titulo, QStringLiteral("Agência"), QStringLiteral("Número da agência."), p.Agencia, 10)))
        return false;
    return true;
}

void TfrmConsMDFe::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo}, {Qt::Key_F3, btAlterar}, {Qt::Key_F4, btImprimir},
                                                {Qt::Key_F7, btEncerrar}, {Qt::Key_F8, btCancelar}, {Qt::Key_F9, btEventos}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    QWidget::keyPressEvent(e);
}
