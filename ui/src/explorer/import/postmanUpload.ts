import { apiClient } from '../../api/client';

/** Uploads a Postman collection or environment; the server converts it into the workspace. */
export async function importPostmanFile(file: File): Promise<void> {
  const form = new FormData();
  form.append('postman_file', file, file.name);
  await apiClient().post('/import_postman_file', form, { ignoreAnswerBody: true });
}
