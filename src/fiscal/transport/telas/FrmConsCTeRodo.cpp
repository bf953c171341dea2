#include "fiscal/transport/telas/FrmConsCTeRodo.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "fiscal/transport/TransmissaoCTe.h"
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
const char* kAbas[] = {"Transmitido", "Aberto", "Cancelado", "Duplicidade", "Inutilizado", "Contingência"};
const char* kSituacoes[] = {"T", "A", "C", "D", "I", "O"};
}  // namespace

TfrmConsCTe_Rodo::TfrmConsCTe_Rodo(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsCTe_Rodo"));
    setWindowTitle(QStringLiteral("CTe"));
    setFont(FonteDoTexto(12));
    CriarComponente = [this] {
        const TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(d.Conexao, d.idEmpresa, TModeloCTe::moCTe);
        return std::make_unique<TComponenteCTe>(c, TdmCTe::AbrirCertificado(c));
    };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("CTe"), QStringLiteral("Os CT-e rodoviários da empresa por período e situação.")));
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
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim->setObjectName(QStringLiteral("edFim"));
    edLocalizar = new QLineEdit(area);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMaxLength(44);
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
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Transmitir(); });
    la->addWidget(grade, 1);
    lbTotal = new QLabel(area);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    la->addWidget(lbTotal, 0, Qt::AlignRight);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Novo CT-e, numerado na série do CT-e"),
                                [this] { Novo(); }, fnNovo);
    btTransmitir = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Transmitir"), QStringLiteral("Transmite o CT-e aberto ou em contingência"),
                                      [this] { Transmitir(); }, fnProcessar);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("Cancela o CT-e transmitido"),
                                    [this] { Cancelar(); }, fnCancelar);
    btFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a lista"), [this] { close(); }, fnSair);
    caixa->addWidget(rodape);
    AplicarFiltro();
    edLocalizar->setFocus();
}

TfrmConsCTe_Rodo::~TfrmConsCTe_Rodo() = default;

void TfrmConsCTe_Rodo::AplicarFiltro() {
    TFiltroConsoleCTe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.texto = edLocalizar->text();
    f.situacao = QString::fromLatin1(kSituacoes[qBound(0, abas->currentIndex(), 5)]);
    try {
        auto q = ListarCTe(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("CTe"), QStringLiteral("lista de CT-e"), MensagemDaExcecao(e));
    }
    static const QStringList titulos = {"Código", "Número", "Data", "Chave", "Protocolo", "Total", "Situação", "Serviço"};
    for (int i = 0; i < m_modelo->columnCount() && i < titulos.size(); ++i) m_modelo->setHeaderData(i, Qt::Horizontal, titulos[i]);
    Decimal total(0, 2);
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (auto v = Decimal::Ler(m_modelo->Valor(r, 7).toString())) total += *v;
    lbTotal->setText(QStringLiteral("Total: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total.ParaDouble(), 'f', 2));
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    btCancelar->setVisible(f.situacao == QLatin1String("T"));
}

int TfrmConsCTe_Rodo::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

void TfrmConsCTe_Rodo::Executar(const QString& acao, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("CTe"), acao, MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("CT-e"), MensagemDaExcecao(e));
    }
    AplicarFiltro();
}

void TfrmConsCTe_Rodo::Novo() {
    Executar(QStringLiteral("novo CT-e"), [this] {
        const TCTeNovo n = TNumeracaoCTe::CriarCTe(d.Conexao, d.idEmpresa, Relogio::Agora().date());
        Informar(QStringLiteral("CT-e novo"), QStringLiteral("O CT-e %1 (série %2) foi criado ABERTO.").arg(n.Numero).arg(n.Serie));
        abas->setCurrentIndex(1);
    });
}

void TfrmConsCTe_Rodo::Transmitir() {
    const int codigo = CodigoAtual();
    const QString sit = QString::fromLatin1(kSituacoes[qBound(0, abas->currentIndex(), 5)]);
    if (codigo <= 0) return;
    if (sit != QLatin1String("A") && sit != QLatin1String("O")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Não é possivel alterar CTe!"));
        return;
    }
    Executar(QStringLiteral("transmitir CT-e"), [this, codigo] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        TTransmissaoCTe t(d.Conexao, *comp, codigo);
        t.Transmitir();
    });
}

void TfrmConsCTe_Rodo::Cancelar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Cancelar CTe?"))) return;
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar CT-e"), QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que o conhecimento está sendo cancelado. A Sefaz exige no mínimo 15 caracteres, e o texto "
                                   "vai no evento de cancelamento."),
                    justificativa, 255, QStringLiteral("O cancelamento fica registrado na Sefaz."), false, ValidarMotivo,
                    QStringLiteral("Enviar cancelamento")))
        return;
    Executar(QStringLiteral("cancelar CT-e"), [this, codigo, justificativa] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoEventoCTe r = CancelarCTe(d.Conexao, *comp, codigo, justificativa);
        if (r.registrado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Cancelamento realizado com sucesso!"));
        else MostrarErro(QStringLiteral("Cancelamento não registrado"), QStringLiteral("A Sefaz não registrou o cancelamento: %1 - %2")
                                                                             .arg(r.cStat).arg(r.xMotivo));
    });
}

void TfrmConsCTe_Rodo::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo}, {Qt::Key_F3, btTransmitir}, {Qt::Key_F4, btCancelar}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F12) {
        edInicio->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}
