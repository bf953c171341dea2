#include "registers/telas/FrmVendedores.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "registers/ServicosCadastros.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit* Nome(int maximo) {
    auto* e = Nomeado(new QLineEdit, "edNome");
    e->setMaxLength(maximo);
    EmMaiusculas(e);
    return e;
}
}  // namespace

// ---------------------------------------------------------------- salespeople

TfrmVendedor::TfrmVendedor(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmVendedor"), QStringLiteral("Vendedores"),
                        QString::fromUtf8("Os vendedores e a comissão de cada um, à vista e a prazo: localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 90, true, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 0, true, false},
                         {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 70, false, false},
                         {QStringLiteral("CMA"), QString::fromUtf8("Comissão AV"), 120, false, false},
                         {QStringLiteral("CMP"), QString::fromUtf8("Comissão AP"), 120, false, false}},
                        dono) {
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };
    lbCodigo = Nomeado(new QLabel, "lbCodigo");
    edNome = Nome(40);
    ckAtivo = Nomeado(new QCheckBox(QStringLiteral("Ativo")), "ckAtivo");
    edCma = Nomeado(new QLineEdit, "edCma");
    edCmp = Nomeado(new QLineEdit, "edCmp");
    AceitarSoValor(edCma);
    AceitarSoValor(edCmp);
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(0, 1, QString(), ckAtivo);
    PorCampo(1, 0, QStringLiteral("Nome"), edNome, 2);
    PorCampo(2, 0, QString::fromUtf8("Comissão à vista"), edCma);
    PorCampo(2, 1, QString::fromUtf8("Comissão a prazo"), edCmp);
    Listar();
}

void TfrmVendedor::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaVendedores(q, f, m_dados.idEmpresa); }

bool TfrmVendedor::Preencher(int codigo) {
    m_vendedor = codigo > 0 ? LerVendedor(m_dados, codigo) : TVendedorEditado();
    lbCodigo->setText(m_vendedor.Codigo > 0 ? QString::number(m_vendedor.Codigo) : QString::fromUtf8("—"));
    edNome->setText(m_vendedor.Nome);
    ckAtivo->setChecked(m_vendedor.Ativo);
    MostrarValor(edCma, m_vendedor.Cma);
    MostrarValor(edCmp, m_vendedor.Cmp);
    return true;
}

TRecusa TfrmVendedor::Salvar(int& codigo) {
    m_vendedor.Nome = edNome->text();
    m_vendedor.Ativo = ckAtivo->isChecked();
    m_vendedor.Cma = ValorDoCampo(edCma);
    m_vendedor.Cmp = ValorDoCampo(edCmp);
    const TRecusa r = GravarVendedor(m_dados, m_vendedor);
    codigo = m_vendedor.Codigo;
    return r;
}

void TfrmVendedor::Focar(const QString& campo) {
    if (campo == QLatin1String("CMA")) edCma->setFocus();
    else edNome->setFocus();
}

void TfrmVendedor::Imprimir() { ImprimirLista(QStringLiteral("Vendedores")); }

void TfrmVendedor::Excluir() {
    const int codigo = CodigoAtual();
    if (codigo <= 0 || NoFormulario()) return;
    if (!Confirmar(QStringLiteral("Excluir registro"), QString::fromUtf8("Esta exclusão não tem volta."), {}, {},
                   QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true))
        return;
    if (!(Autorizar && Autorizar(QStringLiteral("Excluir um cadastro de vendedor.")))) return;
    try {
        ExcluirVendedor(m_dados, codigo);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Listar();
}

void TfrmVendedor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && !(e->modifiers() & Qt::ControlModifier)) return Excluir();
    TFrmListaCadastro::keyPressEvent(e);
}

// ---------------------------------------------------------------- delivery people

TfrmEntregador::TfrmEntregador(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmEntregador"), QStringLiteral("Entregadores"),
                        QString::fromUtf8("Quem faz as entregas das vendas: localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 90, true, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 0, true, false}},
                        dono) {
    lbCodigo = Nomeado(new QLabel, "lbCodigo");
    edNome = Nome(50);
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(1, 0, QStringLiteral("Nome"), edNome, 2);
    Listar();
}

void TfrmEntregador::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaEntregadores(q, f); }

bool TfrmEntregador::Preencher(int codigo) {
    m_codigo = codigo;
    lbCodigo->setText(codigo > 0 ? QString::number(codigo) : QString::fromUtf8("—"));
    edNome->setText(codigo > 0 ? LerEntregador(m_dados, codigo) : QString());
    return true;
}

TRecusa TfrmEntregador::Salvar(int& codigo) {
    const TRecusa r = GravarEntregador(m_dados, m_codigo, edNome->text());
    codigo = m_codigo;
    return r;
}

void TfrmEntregador::Focar(const QString&) { edNome->setFocus(); }

void TfrmEntregador::Imprimir() { ImprimirLista(QStringLiteral("Entregadores")); }
