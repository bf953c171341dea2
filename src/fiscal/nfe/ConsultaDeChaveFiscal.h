#pragma once
// The key query that fiscal numbering asks before giving back the number of
// a note that was sent without an answer: the company's configuration, this
// computer's certificate, then the authority's protocol query.
#include "fiscal/nfe/NumeracaoFiscal.h"

#include <QString>

class TConexao;
class TDados;

namespace ConsultaDeChaveFiscal {
// 217 (not in the authority's base): Desconhecida; another answer about the
// note: Conhecida; no answer or no way to ask: SemResposta.
TSituacaoChave Situacao(TConexao& conexao, int empresa, const QString& modelo, const QString& chave,
                        const QString& pastaCertificados, const QString& arquivoCAs = {});
// Installs the query for the running program (start-up).
void Instalar(TDados& dados);
}
