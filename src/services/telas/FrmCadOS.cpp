#include "services/telas/FrmCadOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/ReceberOSFormas.h"
#include "services/telas/FaturarOSInterativo.h"
#include "services/telas/FrmExecucaoOS.h"
#include "services/telas/FrmReceberOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
QString RS(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }

QLabel* Rotulo(const QString& texto, QWidget* pai, bool negrito = true) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(11, negrito));
    return l;
}

QString NomeDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return QString::fromUtf8("ORÇAMENTO");
    if (s == SituacaoOS::Concluida) return QString::fromUtf8("CONCLUÍDA");
    if (s == SituacaoOS::Faturada) return QStringLiteral("FATURADA");
    if (s == SituacaoOS::Cancelada) return QStringLiteral("CANCELADA");
    return QStringLiteral("EM ABERTO");
}
}  // namespace

TfrmCadOS::TfrmCadOS(TDados& dados, int os, TModoCadOS modo, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_os(os), m_modo(modo) {
    setObjectName(QStringLiteral("frmCadOS"));
    setWindowTitle(QString::fromUtf8("Ordem de Serviço"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1100, 700);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("O.S ") + QString::number(os),
                                    QString::fromUtf8("Cliente, equipamento, serviços e peças da ordem de serviço.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    MontarCabecalho(area);
    MontarItens(area);
    caixa->addWidget(area, 1);
    MontarRodape();
    InstalarFocoSublinhado(this);
    RecarregarOS();
}

void TfrmCadOS::MontarCabecalho(QWidget* area) {
    auto* g = new QGridLayout;
    auto campo = [&](const char* nome, int max) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(max);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!m_carregando) m_editado = true;
        });
        return e;
    };
    edtCliente = campo("edtCliente", 9);
    edtCliente->setToolTip(QString::fromUtf8("Código do cliente; vazio para um cliente de passagem (digite só o nome)"));
    edtNome = campo("edtNome", 100);
    edtDescricao = campo("edtDescricao", 200);
    edtSerie = campo("edtSerie", 60);
    edtTecnicoAgenda = campo("edtTecnicoAgenda", 9);
    edtDataAgenda = campo("edtDataAgenda", 10);
    edtHoraAgenda = campo("edtHoraAgenda", 5);
    const QString dicaAgenda = QString::fromUtf8("Compromisso de atendimento (agenda do técnico) - NÃO define comissão.\nA comissão vem da coluna "
                                                 "Técnico da linha de serviço.");
    for (QLineEdit* e : {edtTecnicoAgenda, edtDataAgenda, edtHoraAgenda}) e->setToolTip(dicaAgenda);
    edtDataAgenda->setPlaceholderText(QStringLiteral("ex.: 2307"));
    edtHoraAgenda->setPlaceholderText(QStringLiteral("ex.: 830"));
    connect(edtDataAgenda, &QLineEdit::editingFinished, this, [this] {
        if (!edtDataAgenda->isModified()) return;
        edtDataAgenda->setModified(false);
        QDate data;
        QString erro;
        if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), data, erro)) {
            Avisar(kAtencao, erro);
            return;
        }
        edtDataAgenda->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    });
    connect(edtHoraAgenda, &QLineEdit::editingFinished, this, [this] {
        if (!edtHoraAgenda->isModified()) return;
        edtHoraAgenda->setModified(false);
        QTime hora;
        QString erro;
        if (!LerHoraAgendaOS(edtHoraAgenda->text(), hora, erro)) {
            Avisar(kAtencao, erro);
            return;
        }
        edtHoraAgenda->setText(hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QString());
        ConferirConflitoAgenda();
    });
    memObs = new QPlainTextEdit(area);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setFixedHeight(48);
    connect(memObs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_carregando) m_editado = true;
    });
    connect(edtCliente, &QLineEdit::editingFinished, this, [this] {
        if (!m_editado) return;
        const QString nome = NomeDoClienteOS(m_dados, edtCliente->text().trimmed().toInt());
        if (!nome.isEmpty()) edtNome->setText(nome);
    });
    lblSituacao = Rotulo({}, area);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    g->addWidget(Rotulo(QStringLiteral("Cliente (código)"), area), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Nome"), area), 0, 1, 1, 2);
    g->addWidget(Rotulo(QString::fromUtf8("Situação"), area), 0, 3);
    g->addWidget(edtCliente, 1, 0);
    g->addWidget(edtNome, 1, 1, 1, 2);
    g->addWidget(lblSituacao, 1, 3);
    g->addWidget(Rotulo(QString::fromUtf8("Descrição / Equipamento"), area), 2, 0, 1, 2);
    g->addWidget(Rotulo(QString::fromUtf8("Nº Série"), area), 2, 2);
    g->addWidget(edtDescricao, 3, 0, 1, 2);
    g->addWidget(edtSerie, 3, 2);
    g->addWidget(Rotulo(QStringLiteral("Agendado para (técnico)"), area), 2, 3);
    auto* agenda = new QHBoxLayout;
    agenda->addWidget(edtTecnicoAgenda);
    agenda->addWidget(edtDataAgenda);
    agenda->addWidget(edtHoraAgenda);
    g->addLayout(agenda, 3, 3);
    g->addWidget(Rotulo(QString::fromUtf8("Observações"), area), 4, 0);
    g->addWidget(memObs, 5, 0, 1, 4);
    static_cast<QVBoxLayout*>(area->layout())->addLayout(g);
}

void TfrmCadOS::MontarItens(QWidget* area) {
    auto* col = static_cast<QVBoxLayout*>(area->layout());
    auto* faixa = new QHBoxLayout;
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abasItens"));
    abas->addTab(QString::fromUtf8("Serviços"));
    abas->addTab(QString::fromUtf8("Peças"));
    abas->addTab(QStringLiteral("Materiais"));
    connect(abas, &QTabBar::currentChanged, this, [this] { CarregarLinhas(); });
    edtProduto = new QLineEdit(area);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setMaxLength(40);
    edtProduto->setPlaceholderText(QString::fromUtf8("F11 · Código de barras"));
    edtProduto->setToolTip(QStringLiteral("Quantidade*código, ou só o código; Enter lança o item. Del exclui o item da grade."));
    connect(edtProduto, &QLineEdit::returnPressed, this, [this] { LancarCodigoDeBarras(); });
    faixa->addWidget(abas);
    faixa->addStretch();
    faixa->addWidget(edtProduto);
    col->addLayout(faixa);
    m_linhas = new QStandardItemModel(0, 5, this);
    m_linhas->setHorizontalHeaderLabels({QString::fromUtf8("Cód."), QString::fromUtf8("Descrição"), QStringLiteral("Qtd."),
                                         QString::fromUtf8("Preço"), QStringLiteral("Total")});
    dgItens = new TGradeBS(area);
    dgItens->setObjectName(QStringLiteral("dgItens"));
    dgItens->SetSomenteLeitura(true);
    dgItens->SetBotaoIncluir(false);
    dgItens->SetTextoVazio(QStringLiteral("Nenhum item nesta aba"));
    dgItens->setModel(m_linhas);
    col->addWidget(dgItens, 1);
    auto* totais = new QHBoxLayout;
    lblServicos = Rotulo({}, area);
    lblServicos->setObjectName(QStringLiteral("lblServicos"));
    lblPecas = Rotulo({}, area);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    lblMateriais = Rotulo({}, area);
    lblMateriais->setObjectName(QStringLiteral("lblMateriais"));
    lblTotal = Rotulo({}, area);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(FonteDoTexto(14, true));
    lblFinanceiro = Rotulo({}, area, false);
    lblFinanceiro->setObjectName(QStringLiteral("lblFinanceiro"));
    edtDescServicos = new QLineEdit(area);
    edtDescServicos->setObjectName(QStringLiteral("edtDescServicos"));
    edtDescServicos->setPlaceholderText(QString::fromUtf8("Desc. serviços %"));
    edtDescServicos->setMaxLength(6);
    edtDescPecas = new QLineEdit(area);
    edtDescPecas->setObjectName(QStringLiteral("edtDescPecas"));
    edtDescPecas->setPlaceholderText(QString::fromUtf8("Desc. peças %"));
    edtDescPecas->setMaxLength(6);
    connect(edtDescServicos, &QLineEdit::editingFinished, this, [this] { AplicarDesconto(edtDescServicos, QStringLiteral("S")); });
    connect(edtDescPecas, &QLineEdit::editingFinished, this, [this] { AplicarDesconto(edtDescPecas, QStringLiteral("P")); });
    for (QWidget* w : std::initializer_list<QWidget*>{lblServicos, edtDescServicos, lblPecas, edtDescPecas, lblMateriais})
        totais->addWidget(w);
    totais->addStretch();
    totais->addWidget(lblFinanceiro);
    totais->addWidget(lblTotal);
    col->addLayout(totais);
}

void TfrmCadOS::MontarRodape() {
    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Finalizar"), QStringLiteral("Aprova o orçamento ou conclui a O.S"),
                       [this] { Finalizar(); }, fnProcessar)
        ->setObjectName(QStringLiteral("btnFinalizar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Execução"), QStringLiteral("Serviços iniciados e concluídos, horas e campos extras"),
                       [this] { AbrirExecucao(); }, fnEditar)
        ->setObjectName(QStringLiteral("btnExecucao"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Faturar"), QStringLiteral("NF-e das peças, NFS-e dos serviços e recebimento"),
                       [this] { Faturar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btnFaturar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F9 · Receber"), QStringLiteral("Recebe um pagamento da O.S"), [this] { Receber(); },
                       fnNovo)
        ->setObjectName(QStringLiteral("btnReceber"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Grava o cabeçalho e fecha"), [this] { reject(); },
                       fnSair);
    barra->setFixedHeight(64);
    layout()->addWidget(barra);
}

QString TfrmCadOS::Aba() const {
    static const QString tipos[] = {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("M")};
    return tipos[std::clamp(abas->currentIndex(), 0, 2)];
}

void TfrmCadOS::RecarregarOS() {
    m_carregando = true;
    m_cab = LerCabecalhoOS(m_dados, m_os);
    edtCliente->setText(m_cab.Cliente > 0 ? QString::number(m_cab.Cliente) : QString());
    edtNome->setText(m_cab.Nome);
    edtDescricao->setText(m_cab.Descricao);
    edtSerie->setText(m_cab.NumeroSerie);
    memObs->setPlainText(m_cab.Observacao);
    edtTecnicoAgenda->setText(m_cab.TecnicoAgenda > 0 ? QString::number(m_cab.TecnicoAgenda) : QString());
    edtDataAgenda->setText(m_cab.DataAgendada.isValid() ? m_cab.DataAgendada.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtHoraAgenda->setText(m_cab.HoraAgendada.isValid() ? m_cab.HoraAgendada.toString(QStringLiteral("HH:mm")) : QString());
    lblSituacao->setText(NomeDaSituacao(m_cab.Situacao));
    m_editado = false;
    m_carregando = false;
    CarregarLinhas();
    Habilitar();
}

void TfrmCadOS::Habilitar() {
    const bool ver = m_modo == TModoCadOS::Visualizacao;
    const bool aberta = m_cab.Situacao == SituacaoOS::Aberta || m_cab.Situacao == SituacaoOS::Orcamento;
    for (QWidget* w : std::initializer_list<QWidget*>{edtCliente, edtNome, edtDescricao, edtSerie, memObs})
        w->setEnabled(!ver && m_cab.Situacao != SituacaoOS::Cancelada);
    for (QWidget* w : std::initializer_list<QWidget*>{edtProduto, edtDescServicos, edtDescPecas}) w->setEnabled(!ver && aberta);
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnFinalizar"))) b->setEnabled(!ver);
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnFaturar")))
        b->setVisible(!ver && m_cab.Situacao == SituacaoOS::Concluida);
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnReceber")))
        b->setVisible(!ver && m_cab.Situacao != SituacaoOS::Cancelada && m_cab.Situacao != SituacaoOS::Orcamento);
}

void TfrmCadOS::CarregarLinhas() {
    m_lista = LinhasDaOS(m_dados, m_os, Aba());
    m_linhas->setRowCount(0);
    for (const TLinhaOS& l : m_lista) {
        QList<QStandardItem*> itens{new QStandardItem(l.Produto > 0 ? QString::number(l.Produto) : QString()),
                                    new QStandardItem(l.Descricao), new QStandardItem(MoedaComMilhar(l.Qtd.Arredondado(2))),
                                    new QStandardItem(RS(l.Preco)), new QStandardItem(RS(l.Total))};
        for (int i = 2; i < 5; ++i) itens[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_linhas->appendRow(itens);
    }
    if (dgItens->QtdColunas() >= 5) {
        dgItens->Coluna(0)->SetLargura(70);
        dgItens->Coluna(1)->SetLargura(520);
    }
    MostrarTotais();
}

void TfrmCadOS::MostrarTotais() {
    const TTotaisOS t = LerTotaisOS(m_dados, m_os);
    lblServicos->setText(QString::fromUtf8("Serviços: ") + RS(t.TotalServicos));
    lblPecas->setText(QString::fromUtf8("Peças: ") + RS(t.TotalPecas));
    lblMateriais->setText(QStringLiteral("Materiais: ") + RS(t.TotalMateriais));
    lblTotal->setText(QStringLiteral("Total: ") + RS(t.TotalGeral));
    const TResumoReceberOS r = LerResumoReceberOS(m_dados, m_os);
    lblFinanceiro->setText(QStringLiteral("Recebido: ") + RS(r.Recebido) + QStringLiteral("  Pendente: ") + RS(r.Pendente));
}

bool TfrmCadOS::GravarCabecalho() {
    if (!m_editado || m_modo == TModoCadOS::Visualizacao) return true;
    TCabecalhoOS c = m_cab;
    bool ok = false;
    c.Cliente = edtCliente->text().trimmed().isEmpty() ? 0 : edtCliente->text().trimmed().toInt(&ok);
    if (!edtCliente->text().trimmed().isEmpty() && (!ok || c.Cliente <= 0)) {
        Avisar(kAtencao, QString::fromUtf8("Código de cliente inválido."));
        edtCliente->setFocus();
        return false;
    }
    c.Nome = edtNome->text();
    c.Descricao = edtDescricao->text();
    c.NumeroSerie = edtSerie->text();
    c.Observacao = memObs->toPlainText();
    if (!LerAgenda(c)) return false;
    const QString erro = GravarCabecalhoOS(m_dados, c);
    if (!erro.isEmpty()) {
        Avisar(kAtencao, erro);
        return false;
    }
    RecarregarOS();
    return true;
}

bool TfrmCadOS::LerAgenda(TCabecalhoOS& c) {
    QString erro;
    const QString tecnico = edtTecnicoAgenda->text().trimmed();
    bool ok = true;
    c.TecnicoAgenda = tecnico.isEmpty() ? 0 : tecnico.toInt(&ok);
    if (!ok || c.TecnicoAgenda < 0) {
        Avisar(kAtencao, QString::fromUtf8("Código do técnico da agenda inválido."));
        edtTecnicoAgenda->setFocus();
        return false;
    }
    // A date already shown as dd/MM/yyyy reads back as DDMMYYYY.
    if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), c.DataAgendada, erro)) {
        Avisar(kAtencao, erro);
        edtDataAgenda->setFocus();
        return false;
    }
    if (!LerHoraAgendaOS(edtHoraAgenda->text(), c.HoraAgendada, erro)) {
        Avisar(kAtencao, erro);
        edtHoraAgenda->setFocus();
        return false;
    }
    return true;
}

void TfrmCadOS::ConferirConflitoAgenda() {
    QString erro, conflito;
    QDate data;
    QTime hora;
    const int tecnico = edtTecnicoAgenda->text().trimmed().toInt();
    if (!LerDataAgendaOS(edtDataAgenda->text(), Relogio::Agora().date(), data, erro) || !LerHoraAgendaOS(edtHoraAgenda->text(), hora, erro))
        return;
    if (tecnico <= 0 || !data.isValid() || !hora.isValid()) return;
    if (TOSController::ConflitoAgenda(m_dados, m_os, tecnico, data, hora, conflito))
        Avisar(QStringLiteral("Agenda"), QStringLiteral("Atenção: ") + conflito);
}

void TfrmCadOS::LancarCodigoDeBarras() {
    const QString texto = edtProduto->text().trimmed();
    if (texto.isEmpty()) return;
    if (!GravarCabecalho()) return;
    const TRecusaLinhaOS r = LancarPorCodigoDeBarrasOS(m_dados, m_os, Aba(), texto);
    if (!r.Vazia()) {
        Avisar(r.Titulo, r.Mensagem);
        return;
    }
    edtProduto->clear();
    CarregarLinhas();
    if (m_linhas->rowCount() > 0) dgItens->setCurrentIndex(m_linhas->index(m_linhas->rowCount() - 1, 1));
    edtProduto->setFocus();
}

void TfrmCadOS::ExcluirLinha() {
    const int i = dgItens->currentIndex().row();
    if (i < 0 || i >= m_lista.size() || m_modo == TModoCadOS::Visualizacao) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Excluir o item \"") + m_lista[i].Descricao + QStringLiteral("\"?")))
        return;
    const TRecusaLinhaOS r = ExcluirLinhaOS(m_dados, m_os, m_lista[i].Codigo);
    if (!r.Vazia()) Avisar(r.Titulo, r.Mensagem);
    CarregarLinhas();
}

void TfrmCadOS::AplicarDesconto(QLineEdit* campo, const QString& tipo) {
    if (m_carregando || !campo->isModified()) return;
    campo->setModified(false);
    const Decimal perc = ValorDigitadoOS(campo->text());
    const QString erro = AplicarDescontoOS(m_dados, m_os, tipo, perc, true);
    if (!erro.isEmpty()) Avisar(kAtencao, erro);
    MostrarTotais();
}

bool TfrmCadOS::AprovarOrcamento() {
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("APROVAR o orçamento %1?\r\nA OS entra em execução (EM ABERTO).").arg(m_os)))
        return false;
    const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Aberta, false);
    if (!r.Sucesso) {
        Avisar(kAtencao, r.Mensagem);
        return false;
    }
    RecarregarOS();
    Avisar(kAtencao, QString::fromUtf8("Orçamento aprovado! A OS está EM ABERTO para execução."));
    OferecerWhatsOS(m_dados, m_os, QStringLiteral("APROVACAO"), QStringLiteral("Confirmar a aprovação ao cliente por WhatsApp?"), this);
    return true;
}

void TfrmCadOS::AbrirExecucao() {
    if (!GravarCabecalho()) return;
    TfrmExecucaoOS f(m_dados, m_os, m_modo == TModoCadOS::Visualizacao, this);
    f.exec();
    RecarregarOS();
}

void TfrmCadOS::Finalizar() {
    if (m_modo == TModoCadOS::Visualizacao) return;
    if (!GravarCabecalho()) return;
    if (m_cab.Situacao == SituacaoOS::Faturada) {
        Avisar(QString::fromUtf8("O.S. já faturada"), QString::fromUtf8("Esta O.S. já foi concluída e faturada: não há o que "
                                                                        "finalizar.\r\n\r\nServiço ou peça nova vai em uma nova O.S."));
        return;
    }
    if (LinhasDaOS(m_dados, m_os, QStringLiteral("S")).isEmpty() && LinhasDaOS(m_dados, m_os, QStringLiteral("P")).isEmpty() &&
        LinhasDaOS(m_dados, m_os, QStringLiteral("M")).isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe os Itens da OS!"));
        return;
    }
    if (m_cab.Situacao == SituacaoOS::Orcamento) {
        AprovarOrcamento();
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que FINALIZAR OS?"))) return;
    TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Concluida, false);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Concluir a Ordem de Serviço.")))
        r = TOSController::MudarStatusPorEspelho(m_dados, m_os, SituacaoOS::Concluida, true);
    if (!r.Sucesso) {
        // The required extra fields speak of the tab this editor calls "Campos Extras".
        Avisar(kAtencao, QString(r.Mensagem).replace(QStringLiteral("(aba Campos Extras da OS) antes de concluir!"),
                                                     QStringLiteral("(aba Campos Extras) antes de finalizar!")));
        return;
    }
    RecarregarOS();
    OferecerWhatsOS(m_dados, m_os, QStringLiteral("CONCLUSAO"), QStringLiteral("Avisar o cliente por WhatsApp que a OS está pronta?"),
                    this);
    if (TOSController::FaturamentoPendente(m_dados, m_os) &&
        Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("OS concluida com sucesso.\r\nDeseja FATURAR agora (NF-e / NFS-e)?")))
        Faturar();
}

void TfrmCadOS::Faturar() {
    if (m_editado) {
        Avisar(kAtencao, QStringLiteral("Grave a OS antes de faturar."));
        return;
    }
    auto* b = findChild<QWidget*>(QStringLiteral("btnFaturar"));
    if (b) b->setEnabled(false);
    try {
        FaturarOSInterativo(m_dados, m_os, this);
    } catch (...) {
        if (b) b->setEnabled(true);
        RecarregarOS();
        throw;
    }
    if (b) b->setEnabled(true);
    RecarregarOS();
}

void TfrmCadOS::Receber() {
    if (m_editado) {
        Avisar(kAtencao, QStringLiteral("Grave a OS antes de receber."));
        return;
    }
    if (AbrirReceberOS(m_dados, m_os, this)) RecarregarOS();
}

void TfrmCadOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_F5: AbrirExecucao(); return;
    case Qt::Key_F8:
        if (m_cab.Situacao == SituacaoOS::Concluida) Faturar();
        return;
    case Qt::Key_F9:
        if (m_cab.Situacao != SituacaoOS::Cancelada && m_cab.Situacao != SituacaoOS::Orcamento) Receber();
        return;
    case Qt::Key_F11: edtProduto->setFocus(); return;
    case Qt::Key_W:
        if (e->modifiers() & Qt::ControlModifier) {
            if (GravarCabecalho()) AbrirWhatsOS(m_dados, m_os, {}, this);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (dgItens->hasFocus()) {
            ExcluirLinha();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadOS::reject() {
    if (!GravarCabecalho()) return;
    // A new order left without anything is given back.
    if (m_modo == TModoCadOS::Inclusao) TOSController::ExcluirOSSeVazia(m_dados, m_os);
    QDialog::reject();
}
