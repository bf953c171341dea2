#include "fiscal/files/telas/FrmContador.h"

#include "core/data/Dados.h"
#include "registers/telas/PecasDasTelas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit* Campo(const char* nome, int tamanho)
{
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(tamanho);
    return e;
}
}

TfrmContador::TfrmContador(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmContador"), QStringLiteral("Contadores"),
                        QStringLiteral("Os contadores da empresa: o escolhido na geração do SPED vai no registro 0100."),
                        {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 90, true, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 0, true, false}},
                        dono)
{
    lbCodigo = Nomeado(new QLabel, "lbCodigo");
    edNome = Campo("edNome", 50);
    edCpf = Campo("edCpf", 11);
    edCnpj = Campo("edCnpj", 14);
    edCnpj->setToolTip(QStringLiteral(
        "CNPJ do escritório de contabilidade, sem pontuação. Vai no registro 0100 do SPED e, para empresa da Bahia, na "
        "NF-e, no grupo de quem pode baixar o XML. Em branco, a NF-e da Bahia leva o CNPJ da Sefaz."));
    edCep = Campo("edCep", 8);
    edEndereco = Campo("edEndereco", 50);
    edNumero = Campo("edNumero", 10);
    edBairro = Campo("edBairro", 40);
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    cbCidade->addItem(QString(), 0);
    for (const auto& [codigo, nome] : CidadesDoContador(dados))
        cbCidade->addItem(nome, codigo);
    cbUf = Nomeado(new QComboBox, "cbUf");
    cbUf->addItem(QString());
    cbUf->addItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI",
                    "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
    edCrc = Campo("edCrc", 10);
    edEmail = Campo("edEmail", 70);
    edFone = Campo("edFone", 12);
    PorCampo(0, 0, QStringLiteral("Código"), lbCodigo);
    PorCampo(1, 0, QStringLiteral("Nome"), edNome, 2);
    PorCampo(2, 0, QStringLiteral("CPF"), edCpf);
    PorCampo(2, 1, QStringLiteral("CNPJ do escritório"), edCnpj);
    PorCampo(3, 0, QStringLiteral("CEP"), edCep);
    PorCampo(3, 1, QStringLiteral("Endereço"), edEndereco);
    PorCampo(4, 0, QStringLiteral("Número"), edNumero);
    PorCampo(4, 1, QStringLiteral("Bairro"), edBairro);
    PorCampo(5, 0, QStringLiteral("Cidade"), cbCidade);
    PorCampo(5, 1, QStringLiteral("UF"), cbUf);
    PorCampo(6, 0, QStringLiteral("CRC"), edCrc);
    PorCampo(6, 1, QStringLiteral("E-mail"), edEmail);
    PorCampo(7, 0, QStringLiteral("Fone"), edFone);
    Listar();
}

void TfrmContador::PrepararLista(TConsulta& q, const TFiltroCadastro& f)
{
    PrepararListaContadores(q, f, m_dados.idEmpresa);
}

bool TfrmContador::Preencher(int codigo)
{
    m_contador = codigo > 0 ? LerContador(m_dados, codigo) : TContadorEditado();
    const TContadorEditado& c = m_contador;
    lbCodigo->setText(c.Codigo > 0 ? QString::number(c.Codigo) : QStringLiteral("—"));
    edNome->setText(c.Nome);
    edCpf->setText(c.Cpf);
    edCnpj->setText(c.Cnpj);
    edCep->setText(c.Cep);
    edEndereco->setText(c.Endereco);
    edNumero->setText(c.Numero);
    edBairro->setText(c.Bairro);
    cbCidade->setCurrentIndex(std::max(0, cbCidade->findData(c.CodMun)));
    cbUf->setCurrentIndex(std::max(0, cbUf->findText(c.Uf)));
    edCrc->setText(c.Crc);
    edEmail->setText(c.Email);
    edFone->setText(c.Fone);
    return true;
}

TRecusa TfrmContador::Salvar(int& codigo)
{
    TContadorEditado& c = m_contador;
    c.Nome = edNome->text();
    c.Cpf = edCpf->text();
    c.Cnpj = edCnpj->text();
    c.Cep = edCep->text();
    c.Endereco = edEndereco->text();
    c.Numero = edNumero->text();
    c.Bairro = edBairro->text();
    c.CodMun = cbCidade->currentData().toInt();
    c.Uf = cbUf->currentText();
    c.Crc = edCrc->text();
    c.Email = edEmail->text();
    c.Fone = edFone->text();
    const TRecusa r = GravarContador(m_dados, c);
    codigo = c.Codigo;
    return r;
}

void TfrmContador::Focar(const QString& campo)
{
    if (campo == QLatin1String("CPF"))
        edCpf->setFocus();
    else if (campo == QLatin1String("CNPJ"))
        edCnpj->setFocus();
    else
        edNome->setFocus();
}

void TfrmContador::Imprimir()
{
    ImprimirLista(QStringLiteral("LISTAGEM DE CONTADORES"));
}
