#include "fiscal/nfe/telas/ConsCliForNFe.h"

#include "core/log/Log.h"

namespace {
TPerfilConsultaPessoas PerfilNFe() {
    TPerfilConsultaPessoas p;
    p.Nome = QStringLiteral("frmConsCliForNFe");
    p.Titulo = QStringLiteral("Clientes e fornecedores");
    p.Area = QStringLiteral("NFe");
    p.Campos = QStringList{"CODIGO", "RAZAO", "FANTASIA", "CNPJ"};
    p.Abas = QStringList{QString::fromUtf8("Código"), QString::fromUtf8("Razão"), "Fantasia", "CPF/CNPJ"};
    p.Titulos = p.Abas;
    p.Larguras = {80, 0, 0, 160};
    // Every company's people: a note may go to anyone registered.
    p.Condicao = QStringLiteral("(CLI = 'S' OR FORN = 'S') AND ATIVO = 'S'");
    p.DaEmpresa = false;
    p.Nenhum = QStringLiteral("Nenhum cliente ou fornecedor encontrado");
    p.Um = QStringLiteral("1 encontrado(s)");
    p.Varios = QStringLiteral("%1 encontrado(s)");
    p.EventoEscolha = QStringLiteral("cliente/fornecedor escolhido");
    p.EventoErro = QStringLiteral("consulta de cliente/fornecedor");
    p.FocoInicial = 2;
    p.ListaSoComTexto = true;
    p.SemEscolha = QStringLiteral("Nenhum Cliente/Fornecedor Selecionado.");
    return p;
}
} // namespace

TfrmConsCliForNFe::TfrmConsCliForNFe(TDados& dados, QWidget* dono) : TfrmConsCliente(dados, PerfilNFe(), dono) {}

int EscolherClienteOuFornecedorNFe(TDados& dados, QWidget* dono) {
    LogPasso(QStringLiteral("NFe"), QStringLiteral("consulta de cliente/fornecedor"), QStringLiteral("abrindo"));
    TfrmConsCliForNFe janela(dados, dono);
    janela.exec();
    return janela.iCodigo();
}
