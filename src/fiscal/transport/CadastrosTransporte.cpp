#include "fiscal/transport/CadastrosTransporte.h"

#include "core/data/Validacao.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "registers/InscricaoEstadual.h"

namespace {
QString SemPontuacao(QString s) {
    s.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return s;
}
bool Juridica(const QString& p) { return p.trimmed().toUpper() == QStringLiteral("JURÍDICA"); }
bool Fisica(const QString& p) { return p.trimmed().toUpper() == QStringLiteral("FÍSICA"); }
}  // namespace

std::optional<TRecusaCadastro> ConferirParte(const TParteCadastro& p, bool remetente) {
    if (p.Pessoa.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite o Tipo de Pessoa!"), QStringLiteral("PESSOA")};
    if (!Juridica(p.Pessoa) && !Fisica(p.Pessoa))
        return TRecusaCadastro{QStringLiteral("O tipo de pessoa é FÍSICA ou JURÍDICA."), QStringLiteral("PESSOA")};
    if (p.CNPJ.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite CNPJ!"), QStringLiteral("CNPJ")};
    if (p.Nome.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite NOME!"), QStringLiteral("NOME")};
    struct TTamanho { const QString& valor; int maximo; const char* campo; const char* nome; } tamanhos[] = {
        {p.Nome, 50, "NOME", "O nome"}, {p.Endereco, 50, "ENDERECO", "O endereço"}, {p.Numero, 10, "NUMERO", "O número"},
        {p.Bairro, 35, "BAIRRO", "O bairro"}, {p.Cidade, 35, "CIDADE", "O município"}, {p.CNPJ, 20, "CNPJ", "O CPF/CNPJ"},
        {p.IE, 20, "IE", "A inscrição estadual"}, {p.Fone, 12, "FONE", "O telefone"}};
    for (const TTamanho& t : tamanhos)
        if (t.valor.trimmed().size() > t.maximo)
            return TRecusaCadastro{QStringLiteral("%1 tem no máximo %2 caracteres.").arg(QLatin1String(t.nome)).arg(t.maximo),
                                   QLatin1String(t.campo)};
    const QString doc = SemPontuacao(p.CNPJ);
    if (Fisica(p.Pessoa) && p.CNPJ.trimmed() != QLatin1String("000.000.000-00") && !CpfValido(doc))
        return TRecusaCadastro{QStringLiteral("CPF inválido!"), QStringLiteral("CNPJ")};
    if (Juridica(p.Pessoa) && p.CNPJ.trimmed() != QLatin1String("00.000.000/0000-00") && !CnpjValido(doc))
        return TRecusaCadastro{QStringLiteral("CNPJ inválido!"), QStringLiteral("CNPJ")};
    if (Juridica(p.Pessoa) && p.IE.trimmed() != QLatin1String("0") && (remetente || !p.IE.trimmed().isEmpty())) {
        // The validator takes an empty registration as none; a legal-entity sender must have one.
        const QString erro = p.IE.trimmed().isEmpty()
                                 ? QStringLiteral("Informe a Inscrição Estadual (IE) do remetente pessoa jurídica, ou 0 quando não tiver.")
                                 : ConferirInscricaoEstadual(p.IE.trimmed(), p.UF.trimmed().toUpper());
        if (!erro.isEmpty()) return TRecusaCadastro{erro, QStringLiteral("IE")};
    }
    if (p.Endereco.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite ENDEREÇO!"), QStringLiteral("ENDERECO")};
    if (p.Bairro.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite BAIRRO!"), QStringLiteral("BAIRRO")};
    if (p.Cidade.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite MUNICIPIO!"), QStringLiteral("ID_CIDADE")};
    if (p.UF.trimmed().isEmpty()) return TRecusaCadastro{QStringLiteral("Digite UF!"), QStringLiteral("UF")};
    const QString cep = SemPontuacao(p.CEP);
    if (!cep.isEmpty() && (cep.size() != 8 || !std::all_of(cep.begin(), cep.end(), [](QChar c) { return c >= '0' && c <= '9'; })))
        return TRecusaCadastro{QStringLiteral("O CEP tem 8 dígitos."), QStringLiteral("CEP")};
    return std::nullopt;
}

int GravarParte(TConexao& c, TParteCadastro p, bool remetente, int empresa, int usuario) {
    if (const auto r = ConferirParte(p, remetente)) throw Excecao(r->mensagem);
    const QString tabela = remetente ? QStringLiteral("CTE_REMETENTE") : QStringLiteral("CTE_DESTINATARIO");
    int codigo = p.Codigo;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        const QString colunas = QStringLiteral("NOME = :NOME, ENDERECO = :ENDERECO, NUMERO = :NUMERO, BAIRRO = :BAIRRO, ID_CIDADE = :IDC, "
                                               "CIDADE = :CIDADE, CEP = :CEP, UF = :UF, PESSOA = :PESSOA, CNPJ = :CNPJ, IE = :IE, FONE = :FONE") +
                                (remetente ? QStringLiteral(", CONTRIBUINTE = :CONTRIB") : QString());
        std::unique_ptr<TConsulta> q;
        if (codigo > 0) {
            q = std::make_unique<TConsulta>(c, QStringLiteral("UPDATE %1 SET %2 WHERE CODIGO = :C").arg(tabela, colunas), &tr);
        } else {
            q = std::make_unique<TConsulta>(
                c, QStringLiteral("INSERT INTO %1 (CODIGO, NOME, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, CEP, UF, PESSOA, "
                                  "CNPJ, IE, FONE%2, FK_EMPRESA, FK_USUARIO, ATIVO) VALUES (GEN_ID(GEN_%1_ID, 1), :NOME, :ENDERECO, "
                                  ":NUMERO, :BAIRRO, :IDC, :CIDADE, :CEP, :UF, :PESSOA, :CNPJ, :IE, :FONE%3, :E, :U, 1) RETURNING CODIGO")
                       .arg(tabela, remetente ? QStringLiteral(", CONTRIBUINTE") : QString(),
                            remetente ? QStringLiteral(", :CONTRIB") : QString()),
                &tr);
            q->Param("E").ComoInteiro(empresa);
            q->Param("U").ComoInteiro(usuario);
        }
        q->Param("NOME").ComoTexto(p.Nome.trimmed().toUpper());
        q->Param("ENDERECO").ComoTexto(p.Endereco.trimmed());
        q->Param("NUMERO").ComoTexto(p.Numero.trimmed());
        q->Param("BAIRRO").ComoTexto(p.Bairro.trimmed());
        q->Param("IDC").ComoInteiro(p.IdCidade);
        q->Param("CIDADE").ComoTexto(p.Cidade.trimmed());
        q->Param("CEP").ComoTexto(SemPontuacao(p.CEP));
        q->Param("UF").ComoTexto(p.UF.trimmed().toUpper());
        q->Param("PESSOA").ComoTexto(p.Pessoa.trimmed().toUpper());
        q->Param("CNPJ").ComoTexto(p.CNPJ.trimmed());
        q->Param("IE").ComoTexto(p.IE.trimmed());
        q->Param("FONE").ComoTexto(p.Fone.trimmed());
        if (remetente) q->Param("CONTRIB").ComoTexto(p.Contribuinte.trimmed().toUpper() == QLatin1String("S") ? "S" : "N");
        if (codigo > 0) q->Param("C").ComoInteiro(codigo);
        q->Executar();
        if (codigo <= 0) codigo = q->Campo(0).ComoInteiro();
        else if (q->RegistrosAfetados() != 1) throw Excecao(QStringLiteral("O cadastro %1 não foi encontrado.").arg(codigo));
    });
    return codigo;
}

QStringList BuscarPlacas(TConexao& c, const QString& texto) {
    QString t = texto.toUpper();
    t.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    QString limpo;
    for (QChar ch : t)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) limpo += ch;
    TConsulta q(c, QStringLiteral("SELECT PLACA FROM VEICULOS_CAVALO WHERE UPPER(PLACA) STARTING WITH :P ORDER BY PLACA"));
    q.Param("P").ComoTexto(limpo.left(7));
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto().trimmed();
    return r;
}
